/*
 * Reads the guide book's sections from the data asset and judges each against what the account has
 * stored: a section is open when its data says so or when its id is in the unlocked set, and
 * unread until its id is in the read set. No state is kept here, so each query reflects the
 * account as it stands. Finishing, resetting and unlocking save at once, while marking a section
 * as read leaves the save to the guide book panel.
 */
#include "game/ui/menus/guidance/guidance_manager.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/ui_index.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/guidance/panel_guide_book.h"
#include "game/ui/menus/menu_parts.h"
#include "generated/ml_key.h"

namespace game {
namespace {

SaveData& Account() { return UserDataManager::UserData(); }

std::span<const GuidanceData::Section> AllSections() {
  // Without a loaded asset the span is empty, so the loops and searches below find nothing and
  // need no null check.
  const GuidanceData* book = DataManager::Instance().guidanceData;
  return book ? std::span(book->sections) : std::span<const GuidanceData::Section>();
}

bool IsLocked(const GuidanceData::Section& section) {
  return section.isLocked && !Account().unlockedGuideBookSections.contains(section.id);
}

}  // namespace

ENGINE_DESCRIBE(GuidanceData::Section) { ENGINE_FIELDS(id, key, isLocked); }

ENGINE_DESCRIBE(GuidanceData) {
  type.Base<Asset>();
  ENGINE_FIELDS(sections);
}

bool GuidanceManager::IsFinished() const { return Account().haveFinishedGuidance; }

void GuidanceManager::SetFinished() {
  Account().haveFinishedGuidance = true;
  UserDataManager::SaveUserData();
}

void GuidanceManager::Reset() {
  Account().haveFinishedGuidance = false;
  Account().finishedUIGuidances.clear();
  Account().unlockedGuideBookSections.clear();
  Account().readGuideBookSections.clear();
  UserDataManager::SaveUserData();
}

// The pointers lead into the data asset's own list, so they are good only while that asset stays
// loaded and its list unchanged.
std::vector<const GuidanceData::Section*> GuidanceManager::UnlockedSections() const {
  std::vector<const Section*> unlocked;
  for (const Section& section : AllSections()) {
    if (!IsLocked(section)) unlocked.push_back(&section);
  }
  return unlocked;
}

void GuidanceManager::UnlockSection(std::string_view key) {
  const auto sections = AllSections();
  const auto section = std::ranges::find(sections, key, &Section::key);
  if (section == sections.end() || !IsLocked(*section)) return;
  Account().unlockedGuideBookSections.insert(section->id);
  UserDataManager::SaveUserData();
  // The unlock is already saved here, so one made outside a run is kept without a message.
  if (!GameController::IsInGamePhase()) return;
  const MLString title = MLKeyExtension::GetMLKey_guidance_book_x_t(key);
  UIController::Instance()->ShowSimpleMessage(menus::Words(MLKey::ui_guidebook_newSection, title.Value()),
                                              /*isRed=*/false, /*isHigh=*/true);
}

void GuidanceManager::TestAddNextSection() {
  const auto sections = AllSections();
  if (const auto next = std::ranges::find_if(sections, IsLocked); next != sections.end())
    UnlockSection(next->key);
}

bool GuidanceManager::IsUnread(const Section& section) const {
  return !Account().readGuideBookSections.contains(section.id);
}

// Changes the account in memory only; PanelGuideBook::OnClose writes it out once for all the pages
// read.
void GuidanceManager::SetRead(const Section& section) { Account().readGuideBookSections.insert(section.id); }

void GuidanceManager::OpenGuideBook(std::string_view key) {
  auto& book = Deref(UIController::Instance()->GetPanel<PanelGuideBook>(PanelType::GuideBook));
  const auto sections = AllSections();
  // TurnTo has to come before the push, since the panel's OnOpen picks its first tab by that key.
  if (std::ranges::find(sections, key, &Section::key) != sections.end()) book.TurnTo(std::string(key));
  book.PushAndPause();
}

void GuidanceManager::TryShowNoticeButton(bool show) {
  GuidanceNoticeButton* button =
      UIIndex::Instance() ? UIIndex::Instance()->guidanceNoticeButton.Get() : nullptr;
  if (!button) return;
  const auto sections = UnlockedSections();
  Show(button,
       show && !CommonFunctions::IsIOSorAndroid() && GameController::isGuidance() && !sections.empty());
  Show(button->highlight,
       std::ranges::any_of(sections, [this](const Section* section) { return IsUnread(*section); }));
}

}  // namespace game
