/*
 * Decides per tag whether a call may go ahead, from rules kept in one process-wide map. CanExecute
 * counts calls and locks a tag that exceeds its limit, while Update, called regularly, starts new
 * counting windows. Both read GetTime, so a test clock drives the whole throttle.
 */
#include "sdk/kit/util/throttle_utils.h"

#include <cmath>
#include <limits>

#include "engine/core/clock.h"

namespace sdk {
namespace {

engine::OrderedMap<std::string, ThrottleConfig>& throttleConfigs() {
  static engine::OrderedMap<std::string, ThrottleConfig> rules;
  return rules;
}

std::function<int()>& TestClock() {
  static std::function<int()> clock;
  return clock;
}

ThrottleConfig* FindRule(std::string_view tag) {
  const auto found = throttleConfigs().find(std::string(tag));
  return found == throttleConfigs().end() ? nullptr : &found->second;
}

}  // namespace

void ThrottleUtils::AddThrottleMethod(ThrottleConfig config) {
  const std::string tag = config.Tag;
  throttleConfigs()[tag] = std::move(config);
}

bool ThrottleUtils::CanExecute(std::string_view tag) {
  ThrottleConfig* rule = FindRule(tag);
  if (!rule) return true;
  const int now = GetTime();
  // An expired lock is lifted here, on the next call, which then counts as the first of a new
  // window.
  if (rule->IsLocked) {
    if (now - rule->LastLockedTime < rule->LockTimes) return false;
    ReFreshThrottleMethod(tag, ReFreshThrottleType::Current);
  }
  if (rule->CurrentCounts++ == 0) rule->CurrentLifeStartTime = now;
  if (rule->CurrentCounts <= rule->LimitCounts) return true;
  rule->IsLocked = true;
  rule->HasLockedCounts += 1;
  // The lock count is raised first, so with a base of 1000 and a delta of 500 the first lock lasts
  // 1500 ms and the second 2000.
  rule->LockTimes = rule->BaseLockTime + rule->DeltaTimes * rule->HasLockedCounts;
  rule->LastLockedTime = now;
  return false;
}

void ThrottleUtils::ReFreshThrottleMethod(std::string_view tag, ReFreshThrottleType freshThrottleType) {
  ThrottleConfig* rule = FindRule(tag);
  if (!rule) return;
  rule->IsLocked = false;
  rule->CurrentCounts = 0;
  // Current keeps the lock count, so the next lock is longer still; Complete starts the growth
  // over.
  if (freshThrottleType == ReFreshThrottleType::Complete) rule->HasLockedCounts = 0;
}

void ThrottleUtils::StartNewLife(ThrottleConfig& config) {
  config.CurrentCounts = 0;
  config.CurrentLifeStartTime = GetTime();
}

void ThrottleUtils::RemoveThrottleMethod(std::string_view tag) {
  if (const auto found = throttleConfigs().find(std::string(tag)); found != throttleConfigs().end())
    throttleConfigs().erase(found);
}

void ThrottleUtils::Update() {
  const int now = GetTime();
  for (auto& [tag, rule] : throttleConfigs()) {
    // CurrentLifeStartTime is -1 until a first call is counted, so an unused rule is passed over.
    if (now - rule.LastLockedTime > rule.LockTimes && rule.CurrentLifeStartTime > 0 &&
        now - rule.CurrentLifeStartTime > rule.DetectTimes) {
      StartNewLife(rule);
    }
  }
}

int ThrottleUtils::GetTime() {
  if (TestClock()) return TestClock()();
  const float milliseconds = engine::Clock::UnscaledTime() * 1000.0f;
  // Converting a float that is NaN or outside int's range is undefined, so such values never reach
  // the cast.
  if (!std::isfinite(milliseconds) || milliseconds >= 2147483648.0f || milliseconds < -2147483648.0f) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(milliseconds);
}

const ThrottleConfig* ThrottleUtils::Find(std::string_view tag) { return FindRule(tag); }

void ThrottleUtils::Clear() { throttleConfigs().clear(); }

void ThrottleUtils::SetClock(std::function<int()> now) { TestClock() = std::move(now); }

}  // namespace sdk
