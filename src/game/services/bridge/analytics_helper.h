// The game's layer over the analytics service: it starts it with the game's identity and the two properties
// that every event carries, and passes events and user properties on only while it runs. The statistics
// manager makes one once reporting is switched on, with the real bridge only.
#pragma once

#include "game/storage/statistics_manager.h"

namespace game {

// Where the analytics events go: one line of JSON each. The desktop stands in for the phone's analytics
// service by appending to a file of the data folder.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const std::string& jsonLine) = 0;
};

class AnalyticsHelper final : public IStatisticsReportHandle {
 public:
  // True unless the developer switched analytics off.
  static bool Enable();
  static constexpr bool EnableLog = true;
  static constexpr int kAutoTrackAppStart = 1, kAutoTrackAppEnd = 2, kAutoTrackAppInstall = 32;
  static constexpr int kAutoTrackEvents = kAutoTrackAppStart + kAutoTrackAppEnd + kAutoTrackAppInstall;
  static constexpr const char* kFileName = "analytics.jsonl";

  // Starts the service; on a failure analytics stay off for the rest of the process.
  void Init();
  // Against the network time; false before a successful Init.
  bool CalibrateTime();
  void Login(const std::string& accountId);
  void EnableAutoTrack();

  void RecordEvent(const std::string& eventName, const ReportProperties& properties) override;
  void SetUserProperty(const ReportProperties& properties) override;
  void AddUserProperty(const ReportProperties& properties) override;

  // Shared by every instance, as there is one service.
  static inline bool initialized = false;
  static inline bool haveLogin = false;
  // The account id given to the service; empty until the player signs in.
  static const std::string& DistinctId();

  // For tests: the line writer, in place of the file of the data folder.
  static void ReplaceSink(std::unique_ptr<AnalyticsSink> sink);
  static void Reset();
};

}  // namespace game
