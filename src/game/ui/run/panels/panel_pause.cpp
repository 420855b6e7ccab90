#include "game/ui/run/panels/panel_pause.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/types/ml_string.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr std::string_view kMapPage = "map";
constexpr std::string_view kCheatPage = "cheat";
constexpr Color kHeroAccent = Color::FromBytes(0xe8, 0xb2, 0x3c);

// Before the first pick the page says where power-ups come from.
CardContent NoPowerUpsCard() {
  return CardContents::Nothing(MLKey::ui_pause_noPowers, MLKey::ui_pause_noPowersHint);
}

// Says what becomes of the run, which only some levels keep.
MLString TitleQuestion() {
  if (GameController::isGuidance()) return MLKey::ui_pause_system_titleAskTutorial;
  return GameController::KeepsRunSave() ? MLKey::ui_pause_system_titleAsk
                                        : MLKey::ui_pause_system_titleAskUnsaved;
}

}  // namespace

void ClosePause(UIPanel& page) {
  if (UIPanel* pause = page.ParentPanel.Get()) {
    pause->Pop();
  } else {
    page.Pop();
  }
}

ENGINE_DESCRIBE(PanelPause) { type.Base<PanelTabPages>(); }

ENGINE_DESCRIBE(PagePauseSystem) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(resumeButton, optionsButton, guideButton, titleButton, skipButton, giveUpButton, summary);
}

ENGINE_DESCRIBE(PagePauseCharacter) {
  type.Base<UITabPage>();
  ENGINE_FIELDS(hero, detail, belongings);
}

// The cheat page is there only for developers.
void PanelPause::OnInit() {
  for (TabPageDefine& define : tabPageDefines) {
    if (define.key == kCheatPage) define.disable = !DebugSettings::Instance().developerTools;
  }
  PanelTabPages::OnInit();
}

void PanelPause::OpenMapPageAndPause() {
  SetToOpenPage(std::string(kMapPage));
  PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/false);
}

void PagePauseSystem::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("pause system");
  layer.ManualShowHint = true;
  layer.BindElement(resumeButton.Get(), UIAction([this] { ClosePause(*this); }).LConfirm());
  // Each button names its key on the bar while it has the focus, as the one to resume does.
  layer.BindElement(optionsButton.Get(), UIAction::OpenPanel(PanelType::Options).LConfirm());
  layer.BindElement(guideButton.Get(), UIAction::OpenPanel(PanelType::GuideBook).LConfirm());
  layer.BindElement(titleButton.Get(), UIAction([] {
                                         // Leaves the run, not the game: where runs are saved, it continues
                                         // from the title.
                                         UIController::Instance()->ShowConfirmDialogML(
                                             TitleQuestion(), UIController::Callback([] {
                                               if (GameController* controller = GameController::Instance())
                                                 controller->GotoTitle();
                                             }));
                                       }).LConfirm());
  layer.BindElement(skipButton.Get(), UIAction([] {
                                        if (GameController* controller = GameController::Instance())
                                          controller->AskSkipGuidance();
                                      }).LConfirm());
  // A run is given up by dying; the pause screen only leaves it.
  game::Show(giveUpButton.Get(), false);
  layer.BindCmd(InputCmd::Cancel, [this] { ClosePause(*this); }, MLKey::ui_pause_resume);
  layer.BindCmd(InputCmd::Pause, [this] { ClosePause(*this); });
  // The options open over this page, and a language chosen there reaches the summary on coming back.
  MultiLanguage::Instance()->onLanguageChanged.Subscribe(this, [this] { ShowSummary(); });
}

void PagePauseSystem::OnOpen() {
  game::Show(skipButton.Get(), GameController::isGuidance());
  ShowSummary();
}

void PagePauseSystem::ShowSummary() {
  if (!summary || !GameSession::Shared()) return;
  const GameSession& session = GameSession::Instance();
  const int seconds = std::max(FloorToInt(static_cast<float>(session.time)), 0);
  const std::string difficulty =
      MLString(MLKeyExtension::GetMLKey_game_difficulty_x(session.difficultyId)).Value();
  summary->SetText(FormatText(MLString(MLKey::ui_pause_summary).Value(), session.LevelId / 100,
                              session.LevelId % 100, difficulty,
                              fmt::format("{}:{:02}", seconds / 60, seconds % 60)));
}

namespace {

// Under the hero's numbers, each of the hero's skills as its upgrades have made it, with its level. The skill
// key's skill is the weapon's: a hero who carries none yet is told where it comes from.
std::string SkillLines(PlayerEntity& player) {
  std::string lines;
  const int attack = player.data ? player.data->Attack() : 0;
  if (!player.GetNormalSkill()) {
    const CharacterData* character = player.characterData();
    lines += "\n\n" + FormatText(MLString(MLKey::ui_pause_noWeaponSkill).Value(),
                                 character ? character->NameML() : std::string());
  }
  for (const PlayerEntity::SkillPtr& skill :
       {player.GetNormalSkill(), player.GetUltraSkill(), player.GetCharacterSpecialSkill()}) {
    const SkillDataNew* data = skill ? skill->DataForDescUI() : nullptr;
    if (!data) continue;
    const int level = std::max(skill->Level(), 1);
    lines += FormatText("\n\n<b>{0}</b> {1} {2}\n", data->NameML(),
                        MLString(MLKey::ui_pickPowerUp_level).Value(), level) +
             CardContents::SkillDesc(*data, attack, level);
  }
  return lines;
}

// What the equipped weapons add to the hero's most health.
int HealthFromWeapons(PlayerEntity& player) {
  int health = 0;
  const EquippingData* equipping = player.data ? player.data->Equipping().get() : nullptr;
  if (!equipping) return 0;
  for (const auto& [slot, item] : equipping->equip) {
    if (!item || !item->equipData) continue;
    for (const EquipData::EquipAttribute& attribute : item->equipData->attributes)
      if (attribute.type == AttributeType::Hp) health += attribute.value;
  }
  return health;
}

// A hero's card: the name, the numbers (with the health the weapons give under the health line) and the
// skills.
CardContent HeroCard(PlayerEntity& player) {
  CardContent content{.accent = kHeroAccent};
  if (const CharacterData* character = player.characterData()) content.title = character->NameML();
  content.body = FormatText(MLString(MLKey::ui_pause_heroStats).Value(), player.Hp(), player.HpMax(),
                            player.Mp(), player.MpMax(), player.backpack ? player.backpack->Gold() : 0);
  // A weapon is made with a few bonuses drawn at random, health among them, so that two runs of a hero
  // start with different health: the page says how much of it the weapons give, under the health line.
  if (const int fromWeapons = HealthFromWeapons(player); fromWeapons != 0) {
    const size_t end = std::min(content.body.find('\n'), content.body.size());
    content.body.insert(end,
                        "\n" + FormatText(MLString(MLKey::ui_pause_healthFromWeapon).Value(), fromWeapons));
  }
  content.body += SkillLines(player);
  return content;
}

}  // namespace

void PagePauseCharacter::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("pause character");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Cancel, [this] { ClosePause(*this); }, MLKey::ui_pause_resume);
}

// The lead on the left, the lead's powers in the middle (or where powers come from, while there are none),
// and on the right the partner who waits to be called in; a hero alone has the chosen power there instead,
// and nothing while she has none.
void PagePauseCharacter::OnOpen() {
  PlayerEntity* player = GameController::MyPlayer();
  if (!player) return;
  // The passives first, in the HUD's order, then whatever else was taken: an upgrade of a skill is a power
  // the hero owns too.
  std::vector<std::shared_ptr<PowerUpStatus>> statuses = player->GetPassivePowerUpsToShowInUI();
  if (player->data) {
    for (const std::shared_ptr<PowerUpStatus>& owned : player->data->powerUps) {
      if (!owned || !owned->data || !owned->data->IsEnhance()) continue;
      if (std::ranges::none_of(statuses, [&](const auto& kept) { return kept && kept->id == owned->id; }))
        statuses.push_back(owned);
    }
  }
  std::vector<CardContent> cards;
  for (const auto& status : statuses) {
    if (status) cards.push_back(CardContents::OfOwned(*status, player));
  }
  const PlayerShiftController* shifter = GameController::MyPlayerShifter();
  PlayerEntity* partner = shifter && !shifter->IsSingle ? shifter->GetOtherPlayer(player) : nullptr;
  if (partner && !partner->characterData()) partner = nullptr;
  if (belongings) {
    belongings->Show(cards.empty() ? std::vector{NoPowerUpsCard()} : cards);
    UINavigationLayer& layer = BaseLayer();
    belongings->Bind(layer, {}, [this, cards, partner](int index) {
      if (!partner && detail && index >= 0 && index < std::ssize(cards)) detail->Show(cards[index]);
    });
  }
  if (detail) {
    if (partner) {
      CardContent waiting = HeroCard(*partner);
      waiting.note = MLString(MLKey::ui_characterSelect_partner).Value();
      detail->Show(waiting);
    } else if (!cards.empty()) {
      detail->Show(cards.front());
    }
    // A hero alone without powers has the list's word on where they come from, and no second copy of it.
    detail->Object().SetActive(partner || !cards.empty());
  }
  if (hero) {
    CardContent content = HeroCard(*player);
    if (partner) {
      content.note =
          FormatText(MLString(MLKey::ui_pause_partner).Value(), partner->characterData()->NameML());
    }
    hero->Show(content);
  }
}

}  // namespace game
