/*
 * Converts between ticks and calendar dates, and moves the game's clocks on from one shared state.
 * BeginFrame measures or simulates the frame's length and adds it to the scaled and unscaled
 * times; NextFixedStep then lets the physics time catch up with the scaled one, a step per call.
 * Reset puts the whole state back to its defaults, simulation included, so Simulate has to come
 * after it.
 */
#include "engine/core/clock.h"

#include <ctime>

#include "engine/core/maths.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

namespace chrono = std::chrono;

using Ticks = chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

// After a hitch the game slows down for a moment; it does not leap.
constexpr double kLongestFrame = 0.1;
constexpr float kShortestFixedStep = 1e-4f;
constexpr float kLargestTimeScale = 100;

chrono::steady_clock::time_point realStart = chrono::steady_clock::now();

// Zero on simulated clocks, so local time equals UTC there and a run does not depend on the
// machine's time zone.
int64_t UtcOffsetTicks(DateTime utc) {
  if (Clock::IsSimulated()) return 0;
  const std::time_t seconds = utc.UnixSeconds();
  std::tm local{};
  return localtime_r(&seconds, &local) ? local.tm_gmtoff * DateTime::kTicksPerSecond : 0;
}

}  // namespace

DateTime DateTime::From(const Calendar& c) {
  const chrono::sys_days day = chrono::year(c.year) / c.month / c.day;
  const Ticks sinceEpoch = day.time_since_epoch() + chrono::hours(c.hour) + chrono::minutes(c.minute) +
                           chrono::seconds(c.second) + chrono::milliseconds(c.millisecond);
  return {kUnixEpochTicks + sinceEpoch.count()};
}

DateTime::Calendar DateTime::ToCalendar() const {
  const chrono::sys_time<Ticks> time{Ticks(ticks - kUnixEpochTicks)};
  // Rounding down instead of towards zero keeps moments before 1970 on their own day: one tick
  // before the epoch is 23:59:59.999 on 31 December 1969.
  const chrono::sys_days day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss clock(chrono::floor<chrono::milliseconds>(time - day));
  return {.year = static_cast<int>(date.year()),
          .month = static_cast<int>(static_cast<unsigned>(date.month())),
          .day = static_cast<int>(static_cast<unsigned>(date.day())),
          .hour = static_cast<int>(clock.hours().count()),
          .minute = static_cast<int>(clock.minutes().count()),
          .second = static_cast<int>(clock.seconds().count()),
          .millisecond = static_cast<int>(clock.subseconds().count())};
}

DateTime DateTime::AddSeconds(double seconds) const {
  return {ticks + TruncateToInt64(std::round(seconds * kTicksPerSecond))};
}

std::string DateTime::Format(std::string_view pattern) const {
  const Calendar c = ToCalendar();
  const std::pair<std::string_view, int> fields[] = {
      {"yyyy", c.year}, {"MM", c.month},  {"dd", c.day},         {"HH", c.hour},
      {"mm", c.minute}, {"ss", c.second}, {"fff", c.millisecond}};
  std::string text(pattern);
  for (const auto& [letters, value] : fields) {
    text = ReplaceAll(text, letters, fmt::format("{:0{}}", value, letters.size()));
  }
  return text;
}

Clock::State Clock::state;

double Clock::RealTime() {
  if (IsSimulated()) return state.unscaledTime;
  return chrono::duration<double>(chrono::steady_clock::now() - realStart).count();
}

DateTime Clock::SystemUtcNow() {
  return {DateTime::kUnixEpochTicks +
          chrono::floor<Ticks>(chrono::system_clock::now().time_since_epoch()).count()};
}

DateTime Clock::UtcNow() { return IsSimulated() ? state.startUtc.AddSeconds(RealTime()) : SystemUtcNow(); }
DateTime Clock::LocalNow() { return ToLocal(UtcNow()); }
DateTime Clock::ToLocal(DateTime utc) { return {utc.ticks + UtcOffsetTicks(utc)}; }

DateTime Clock::ToUtc(DateTime local) {
  // The offset depends on the UTC moment, which is not known yet. Reading the local time as UTC
  // gives a first guess, and the offset at that guess gives the answer.
  const DateTime nearly{local.ticks - UtcOffsetTicks(local)};
  return {local.ticks - UtcOffsetTicks(nearly)};
}

void Clock::SetTimeScale(float scale) {
  state.timeScale = scale > 0 ? std::min(scale, kLargestTimeScale) : 0;
}
// With a step of zero the physics time would never catch up with the scaled time, and
// NextFixedStep would go on answering true.
void Clock::SetFixedStep(float seconds) { state.fixedStep = std::max(kShortestFixedStep, seconds); }
void Clock::Simulate(double frameSeconds) { state.simulatedFrame = frameSeconds; }

void Clock::Reset(DateTime startUtc) {
  state = {.startUtc = startUtc};
  realStart = chrono::steady_clock::now();
}

void Clock::BeginFrame() {
  double length = state.simulatedFrame;
  if (!IsSimulated()) {
    const double now = RealTime();
    length = now - std::exchange(state.realTimeOfFrame, now);
  }
  // A real frame of 0.25 s at scale 1 moves the unscaled time by 0.25 but the scaled time by only
  // 0.1. Simulated frames count in full.
  const double scaled = (IsSimulated() ? length : std::min(length, kLongestFrame)) * state.timeScale;
  ++state.frameCount;
  state.unscaledTime += length;
  state.unscaledDeltaTime = static_cast<float>(length);
  state.time += scaled;
  state.deltaTime = static_cast<float>(scaled);
}

bool Clock::NextFixedStep() {
  // The slack keeps rounding from making a step as long as a frame fall late now and then.
  const double slack = state.fixedStep * 0.01;
  // With steps of 0.02 and a first frame of 0.05, physics time goes to 0.02 and 0.04; 0.06 is past
  // 0.0502, so the rest waits for a later frame. The check on deltaTime keeps a stopped game from
  // taking a step out of the slack.
  state.inFixedStep = state.deltaTime > 0 && state.fixedTime + state.fixedStep <= state.time + slack;
  if (state.inFixedStep) state.fixedTime += state.fixedStep;
  return state.inFixedStep;
}

}  // namespace engine
