#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A date and time in ticks of 100 ns since 1 January of the year 1. Whether it is UTC or local is up to
// its holder; saves hold UTC.
struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

  struct Calendar {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  };

  static DateTime From(const Calendar& calendar);
  static DateTime FromUnixSeconds(int64_t seconds) { return {kUnixEpochTicks + seconds * kTicksPerSecond}; }

  Calendar ToCalendar() const;
  int64_t UnixSeconds() const { return ticks / kTicksPerSecond - kUnixEpochTicks / kTicksPerSecond; }
  // Midnight of the same day.
  DateTime Date() const { return {ticks - ticks % kTicksPerDay}; }
  DateTime AddSeconds(double seconds) const;
  double SecondsSince(DateTime earlier) const { return double(ticks - earlier.ticks) / kTicksPerSecond; }
  // Fills yyyy, MM, dd, HH, mm, ss and fff.
  std::string Format(std::string_view pattern = "yyyy-MM-dd HH:mm:ss") const;

  auto operator<=>(const DateTime&) const = default;

  int64_t ticks = 0;
};

// Every clock the game may read. Without a window they are all simulated, so that a run repeats exactly.
class Clock {
 public:
  // Scaled seconds. Inside a physics step these are the step's time and length.
  static float Time() { return static_cast<float>(state.inFixedStep ? state.fixedTime : state.time); }
  static float DeltaTime() { return state.inFixedStep ? state.fixedStep : state.deltaTime; }
  static float TimeSinceLevelLoad() { return static_cast<float>(state.time - state.levelLoadTime); }
  static float FixedTime() { return static_cast<float>(state.fixedTime); }

  static float UnscaledTime() { return static_cast<float>(state.unscaledTime); }
  static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
  static int FrameCount() { return state.frameCount; }
  static bool InFixedStep() { return state.inFixedStep; }

  // Seconds since the start. Unlike the others it runs on inside a frame, unless simulated.
  static double RealTime();
  static DateTime UtcNow();
  static DateTime LocalNow();
  static DateTime ToLocal(DateTime utc);
  static DateTime ToUtc(DateTime local);

  static float TimeScale() { return state.timeScale; }
  static void SetTimeScale(float scale);
  static float FixedStep() { return state.fixedStep; }
  static void SetFixedStep(float seconds);

  // From now on each frame lasts this long on every clock, however long it really takes.
  static void Simulate(double frameSeconds);
  static bool IsSimulated() { return state.simulatedFrame > 0; }

 private:
  friend class Application;
  friend class Routine;
  friend class Scenes;

  struct State {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;
    double simulatedFrame = 0;
    double realTimeOfFrame = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedStep = 0.02f;
    int frameCount = 0;
    bool inFixedStep = false;
    DateTime startUtc;
  };

  static void Reset(DateTime startUtc);
  static DateTime SystemUtcNow();
  static void BeginFrame();
  // Enters the next physics step that is due; once none is, leaves the steps and answers false.
  static bool NextFixedStep();

  static State state;
};

}  // namespace engine
