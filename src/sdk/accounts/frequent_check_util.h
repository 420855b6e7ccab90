// Refuses account actions repeated too quickly. Each check records the click under the action's tag (kept in
// the preferences across restarts), splits the clicks into bursts that lie close to their first click, and
// locks the action for a freeze time, growing with each lock, when a burst holds too many clicks.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sdk::accounts {

struct FrequentCheckConfig {
  float FreezeTime = 0;  // Seconds.
  float Factorial = 0;   // Seconds added to the freeze time by each lock.
  int ThrottleMillSeconds = 0;
  int CheckLockCount = 0;
  int CacheCount = 0;
};

class FrequentCheckUtil {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;

  static constexpr const char* kLoginTag = "LoginTag";
  static constexpr const char* kRegisteTag = "RegisteTag";
  static constexpr const char* kClickForgetPasswordTag = "ClickForgetPasswordTag";
  static constexpr const char* kSendSmsCodeTag = "SendSmsCodeTag";
  static constexpr const char* kVerifySMSCodeTag = "VerifySMSCodeTag";

  // The account actions' own settings.
  static void ConfigureAccountTags();
  static void FreshFreezeTime(const std::string& tag, float freezeTime, float factorial, int millSeconds,
                              int checkLockCount, int cache);
  // (locked, freeze seconds). Throws std::out_of_range for a tag never configured.
  static std::pair<bool, float> CheckFrequent(const std::string& tag);
  static float GetFreezeTime(const std::string& tag, bool addFactorial);
  static std::pair<bool, TimePoint> GetUnFreezeTime(const std::string& tag);

  static std::vector<std::vector<TimePoint>> Throttle(const std::vector<TimePoint>& times, int millSeconds);
  static std::vector<std::vector<int64_t>> Throttle(const std::vector<int64_t>& unixSeconds, int millSeconds);

  static std::vector<TimePoint>& GetDateCache(const std::string& tag);
  static std::vector<TimePoint>& AddDateCache(const std::string& tag, TimePoint time);
  static void ClearDateCache(std::vector<TimePoint>& list, int cacheCount);
  static std::vector<TimePoint> LoadCache(const std::string& tag);
  static void SaveCache(const std::string& tag, const std::vector<TimePoint>& list);
  template <class T>
  static std::vector<T> TakeLast(const std::vector<T>& values, int n) {
    const size_t keep = n <= 0 ? 0 : std::min(values.size(), static_cast<size_t>(n));
    return std::vector<T>(values.end() - static_cast<std::ptrdiff_t>(keep), values.end());
  }

  static std::string CacheKey(const std::string& tag) { return "FrequentCheckCache_" + tag; }

  // Tests move the clock; by default the system's.
  static TimePoint (*Now)();
  // Forgets every table of the process, as a restart does; the stored click lists stay.
  static void ResetForRestart();
};

}  // namespace sdk::accounts
