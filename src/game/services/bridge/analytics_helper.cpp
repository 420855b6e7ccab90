#include "game/services/bridge/analytics_helper.h"

#include "engine/core/unwritten.h"

namespace game {

bool AnalyticsHelper::Enable() { engine::Unwritten("analytics"); }
void AnalyticsHelper::Init() { engine::Unwritten("analytics"); }
bool AnalyticsHelper::CalibrateTime() { engine::Unwritten("analytics"); }
void AnalyticsHelper::Login(const std::string&) { engine::Unwritten("analytics"); }
void AnalyticsHelper::EnableAutoTrack() { engine::Unwritten("analytics"); }
void AnalyticsHelper::RecordEvent(const std::string&, const ReportProperties&) {
  engine::Unwritten("analytics");
}
void AnalyticsHelper::SetUserProperty(const ReportProperties&) { engine::Unwritten("analytics"); }
void AnalyticsHelper::AddUserProperty(const ReportProperties&) { engine::Unwritten("analytics"); }
const std::string& AnalyticsHelper::DistinctId() { engine::Unwritten("analytics"); }
void AnalyticsHelper::ReplaceSink(std::unique_ptr<AnalyticsSink>) { engine::Unwritten("analytics"); }
void AnalyticsHelper::Reset() { engine::Unwritten("analytics"); }

}  // namespace game
