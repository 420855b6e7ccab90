/*
 * Words the analytics events and passes them to the registered handles. The recording methods
 * gather their own properties and go through ReportEvent, which adds what the events share and
 * then sends, holds or drops them. TAEnableReport ends the holding: it sets up the handle first
 * and then sends what has waited, in order. User properties take a separate path without a queue,
 * so they reach a handle only once reporting is on. Some methods also count through CommonRecord,
 * which works whether or not reporting is on.
 */
#include "game/data/records/item_data.h"
#include "game/data/rows/account_rows.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_state.h"
#include "game/input/input_controller.h"
#include "game/services/bridge/analytics_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/world/battle/battle_entity.h"

namespace game {
namespace {

// Keeps the order of the range. What `text` answers goes through fmt::to_string, so it may return
// a number as well as a string.
template <class Range, class Text>
std::vector<std::string> TextsOf(const Range& range, Text text) {
  std::vector<std::string> texts;
  for (const auto& element : range) texts.push_back(fmt::to_string(text(element)));
  return texts;
}

// Zero stands for no power-up, so that an event has the same properties with or without one.
int IdOf(const PowerUpData* powerUp) { return powerUp ? powerUp->id : 0; }

// The first character of the first player, or 0 without one. The emptiness test must come first,
// since players[0] does not exist in an empty list.
int FirstCharacterId() {
  const auto& players = GameSession::Instance().playerInfos;
  return players.empty() || players[0]->characterIds.empty() ? 0 : players[0]->characterIds[0];
}

// Shared by the start and the end event, so that both describe the run under the same names. The
// caller gets its own copy to add to.
ReportProperties RunProperties() {
  const GameSession& run = GameSession::Instance();
  return {{"difficulty", run.difficultyId},
          {"game_mode", EnumText(run.gameMode)},
          {"level_type", EnumText(run.levelType)},
          {"seed", run.currentSeed},
          {"character_id", FirstCharacterId()}};
}

// One price as the analytics service reads it, an object of its own in a list of texts.
std::string PriceText(const GamePayableItem& price) {
  std::vector<std::string> members;
  for (const auto& [name, value] : price.ToObject(/*includeSubId=*/true)) {
    const std::string shown = std::visit(
        [](const auto& held) -> std::string {
          using T = std::decay_t<decltype(held)>;
          // Text is put in quotes, while numbers and booleans stand bare. A held value of another
          // kind becomes null, so the member is still listed.
          if constexpr (std::is_same_v<T, std::string>)
            return fmt::format("\"{}\"", held);
          else if constexpr (std::is_same_v<T, bool>)
            return held ? "true" : "false";
          else if constexpr (std::is_arithmetic_v<T>)
            return fmt::to_string(held);
          else
            return "null";
        },
        value);
    members.push_back(fmt::format("\"{}\":{}", name, shown));
  }
  // Two members, a text "gold" under "type" and the number 3 under "count", give
  // {"type":"gold","count":3}.
  return "{" + Join(members, ",") + "}";
}

std::vector<std::string> PriceTexts(std::span<const GamePayableItem> prices) {
  return TextsOf(prices, PriceText);
}

}  // namespace

// The analytics handle is made on the first call only, since `reporting` is true from then on.
// Without the platform `reporting` is still set, and ReportEvent then drops events instead of
// piling them up.
void StatisticsManager::TAEnableReport() {
  // Only a build with its online services has an analytics service to report to.
  if (!reporting && GameState::QVPlatform()) {
    auto analytics = std::make_shared<AnalyticsHelper>();
    analytics->Init();
    analytics->CalibrateTime();
    analytics->EnableAutoTrack();
    AddReportHandle(analytics);
  }
  reporting = true;
  // The queue is moved out before the loop, so the member is empty from here on and a second call
  // sends nothing twice. Handles registered earlier through AddReportHandle get the waiting events
  // too.
  for (const auto& [name, properties] : std::exchange(waitingEvents, {})) {
    for (const auto& handle : handles) handle->RecordEvent(name, properties);
  }
}

// Only analytics handles know a login, so others are passed over here. The account id then goes to
// every handle as a property, provided that reporting is on.
void StatisticsManager::TALogin(const std::string& userId) {
  for (const auto& handle : handles) {
    if (auto* analytics = dynamic_cast<AnalyticsHelper*>(handle.get())) analytics->Login(userId);
  }
  SetUserProperties({{"account_id", userId}});
}

void StatisticsManager::ReportEvent(const std::string& eventName, ReportProperties properties) {
  // With reporting on and no handle there is nobody to tell, now or later. Before that the event
  // goes on, since a handle may still come.
  if (reporting && handles.empty()) return;
  // Filled in when the event happens and not when it is sent, so an event that waited still shows
  // the level and session of its moment. These names replace the same ones from the caller.
  properties["player_level"] = UserDataManager::UserData().m_playerLevel;
  if (const GameSession& run = GameSession::Instance(); run.Inited) {
    properties["session_id"] = run.sessionUniqueId;
    properties["level_id"] = run.LevelId;
  }
  if (!reporting) return waitingEvents.push_back({eventName, std::move(properties)});
  for (const auto& handle : handles) handle->RecordEvent(eventName, properties);
}

// Nothing is queued here: a property set before reporting is on is dropped and has to be set
// again.
void StatisticsManager::SetUserProperties(const ReportProperties& properties) {
  if (!reporting) return;
  for (const auto& handle : handles) handle->SetUserProperty(properties);
}

void StatisticsManager::UploadPlayTime() {
  // Set to zero even when reporting is off, so time played before then is not sent afterwards.
  // What the handles get is the time since the last upload, which is why it is added and not set.
  const double seconds = std::exchange(unreportedPlayTime, 0);
  if (!reporting) return;
  for (const auto& handle : handles) handle->AddUserProperty({{"play_time", seconds}});
}

void StatisticsManager::OnAppStart() {
  CommonRecord(RecordItem::EnterGameCount);
  SetUserProperties({{"game_version", Version::applicationVersion().ToString()},
                     {"last_start_time", GetDateTimeString(Clock::LocalNow())}});
  ReportEvent("app_on_active");
}

void StatisticsManager::OnAppEnd() {
  SetUserProperties({{"last_end_time", GetDateTimeString(Clock::LocalNow())}});
  // Sends the rest that has not yet reached the upload interval; otherwise up to ten minutes of
  // play would go uncounted in the analytics.
  UploadPlayTime();
  Save();
}

void StatisticsManager::RecordGameStart() {
  const SaveData& account = UserDataManager::UserData();
  // With the character as first sub-key, both the overall count and the one for this character are
  // updated.
  CommonRecord(RecordItem::CharacterUseCount, FirstCharacterId());
  ReportProperties properties = RunProperties();
  properties["runes"] = TextsOf(account.GetEquippedRunes(FirstCharacterId()),
                                [](const auto& rune) { return rune->ToString(); });
  properties["talents"] = TextsOf(account.TalentStatusList(), [](const TalentStatus& t) {
    // Id and level, with level 0 for a talent that is switched off: talent 7 at level 3 reads
    // "7$3" when on and "7$0" when off.
    return fmt::format("{}${}", t.id, t.on ? t.level : 0);
  });
  ReportEvent("game_start_event", std::move(properties));
}

void StatisticsManager::RecordGameEnd(GameEndType type, const BattleEntity* killer, GameQuitType quitType) {
  // A passed level reports the totals of that level alone; any other end reports those of the
  // whole run.
  const RecordPeriod period =
      type == GameEndType::GamePassLevel ? RecordPeriod::Level : RecordPeriod::Session;
  ReportProperties properties = RunProperties();
  const ReportProperties totals = UserDataManager::Statistics().Of(period).Totals();
  // Insert leaves existing names alone, so a run property wins over a statistic of the same name.
  // The assignments below do replace.
  properties.insert(totals.begin(), totals.end());
  properties["end_type"] = EnumText(type);
  properties["quit_type"] = EnumText(quitType);
  properties["keyboard_preset"] = InputController::TryCreateInstance()->UsingKeyboardPresetIndex();
  properties["joystick_preset"] = InputController::TryCreateInstance()->UsingJoystickPresetIndex();
  // Without a killer the property is left out, not sent empty.
  if (killer) properties["killer"] = killer->Name();
  ReportEvent("game_end_event", std::move(properties));
  // A win unlocks things, which a crash before the next change of scene must not take back.
  Save();
}

void StatisticsManager::OnExperienceUpdate(const ExperienceInfo& experience) {
  SetUserProperties({{"experience", experience.Value()}, {"player_level", experience.LevelValue()}});
}

void StatisticsManager::RecordLogEvent(const std::string& message) {
  ReportEvent("log_event", {{"message", message}});
}

void StatisticsManager::ReportCurrencyChange(CurrencyType currency, int change, int balance,
                                             CurrencyChangeSource source) {
  // Diamonds alone are also counted. The value is the new balance and not the change; how it joins
  // earlier ones depends on the mode in the item's definition.
  if (currency == CurrencyType::Diamond) CommonRecord(RecordItem::DiamondBalance, {}, {}, balance);
  ReportEvent("currency_change_event", {{"currency", EnumText(currency)},
                                        {"change", change},
                                        {"balance", balance},
                                        {"source", EnumText(source)}});
}

// Either pointer may be null. A missing skill is reported with id 0 and type None, a missing
// replacement with id 0.
void StatisticsManager::RecordChangeSkill(const PowerUpData* data, const PowerUpData* replace,
                                          PowerUpSource source) {
  ReportEvent("skill_change_event", {{"skill_id", IdOf(data)},
                                     {"skill_type", EnumText(data ? data->type : PowerUpType::None)},
                                     {"source", EnumText(source)},
                                     {"replaced_id", IdOf(replace)}});
}

void StatisticsManager::RecordSellItem(const ItemData& item, int price, int goldAfter) {
  ReportEvent("sell_item_event", {{"item_id", item.id}, {"price", price}, {"gold", goldAfter}});
}

void StatisticsManager::RecordBuyItem(const ItemData& item, RecordSubKey priceType, int price) {
  // A price type without a value is reported as 0.
  ReportEvent("buy_item_event",
              {{"item_id", item.id}, {"price_type", priceType.value.value_or(0)}, {"price", price}});
}

void StatisticsManager::RecordScrollChooseEvent(std::span<const WeightPowerUp> offered, int chosenIndex) {
  ReportEvent("scroll_choose_event",
              {{"offered", TextsOf(offered, [](const WeightPowerUp& offer) { return IdOf(offer.data); })},
               {"chosen", chosenIndex}});
}

void StatisticsManager::RecordSelectFromThree(std::span<const std::shared_ptr<ItemData>> offered,
                                              int chosenIndex) {
  // An empty place in the offer becomes 0 and is not skipped, so the positions still match the
  // chosen index.
  ReportEvent("select_from_three_event",
              {{"offered", TextsOf(offered, [](const auto& item) { return item ? item->id : 0; })},
               {"chosen", chosenIndex}});
}

void StatisticsManager::RecordUnlockRune(const RuneData& rune, CurrencyType currency, int cost,
                                         CurrencyChangeSource source) {
  ReportEvent("rune_unlock_event", {{"rune", rune.ToString()},
                                    {"currency", EnumText(currency)},
                                    {"cost", cost},
                                    {"source", EnumText(source)}});
}

void StatisticsManager::RecordIapOpenPage(const std::string& pageName) {
  ReportEvent("iap_open_page_event", {{"iap_page", pageName}});
}

void StatisticsManager::RecordIapPurchase(const IapData& item, int count,
                                          std::span<const GamePayableItem> prices) {
  // Each price becomes one text holding an object, so a purchase with two prices sends a list of
  // two texts.
  ReportEvent("iap_purchase_event",
              {{"iap_item_id", item.id}, {"iap_item_count", count}, {"iap_pay_infos", PriceTexts(prices)}});
}

void StatisticsManager::RecordUnlockCharacter(int characterId, std::span<const GamePayableItem> prices,
                                              const std::string& entry) {
  ReportEvent("character_unlock_event",
              {{"character_id", characterId}, {"pay_infos", PriceTexts(prices)}, {"entry", entry}});
}

// The consumed runes are followed without a test, so the list must not hold a null pointer.
void StatisticsManager::ReportFusionRunes(std::span<const std::shared_ptr<RuneData>> consumed,
                                          const RuneData& created) {
  ReportEvent("rune_fusion_event",
              {{"consumed", TextsOf(consumed, [](const auto& rune) { return rune->ToString(); })},
               {"created", created.ToString()}});
}

}  // namespace game
