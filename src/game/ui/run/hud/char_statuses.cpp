/*
 * Draws the pair of heroes in the HUD, the warning that the lead is close to falling, and the
 * chapter label. CharStatuses holds the pair and who is in front, and Bind deals the two heroes
 * out to two CharStatusUI, which then read their own hero each frame. The pair has to be set
 * before ShiftTo, since both Bind and the choice of animation compare against it. LevelLabel
 * shares no state with the others.
 */
#include "game/ui/run/hud/char_statuses.h"

#include "engine/animation/animator.h"
#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/summon_unit.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/types/ml_string.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/status_bar.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Below this share of health the hero in play is close enough to falling that the HUD says what it costs.
constexpr float kLeadFallingShare = 0.3f;
constexpr float kHintPulsePerSecond = 1.5f;

}  // namespace

// Empty when the hero has no character data.
std::string HeroName(const PlayerEntity& hero) {
  const CharacterData* character = hero.characterData();
  return character ? MLString(character->NameMLKey()).Value() : std::string();
}

ENGINE_DESCRIBE(CharStatusUI) {
  type.Base<Component>();
  ENGINE_FIELDS(face, deadMark, hpBar, mpBar, summonBar);
}

ENGINE_DESCRIBE(CharStatuses) {
  type.Base<Component>();
  ENGINE_FIELDS(mainStatus, backStatus, animator, leadFallingHint, leadFallingPlate);
}

ENGINE_DESCRIBE(LevelLabel) {
  type.Base<Component>();
  ENGINE_FIELDS(text);
}

void CharStatusUI::SetPlayer(PlayerEntity* hero) {
  player = hero;
  Object().SetActive(hero != nullptr);
  if (hero == nullptr) return;
  face->sprite = GameFunctions::GetCharacterFaceSprite(hero->realCharacterId);
  hpBar->Restart();
  mpBar->Restart();
  // Filled at once, so that the new hero's values do not wait for the next frame.
  Refresh();
}

void CharStatusUI::Refresh() {
  if (!player || !player->data) return;
  hpBar->Set(player->Hp(), player->HpMax());
  mpBar->Set(player->Mp(), player->MpMax());
  deadMark->SetActive(player->IsDead());
  if (summonBar) RefreshSummons();
}

// A bar shows whichever runs out first: the summon's health, or its time.
void CharStatusUI::RefreshSummons() {
  size_t shown = 0;
  for (const std::shared_ptr<SummonUnit>& summon : player->GetSummons()) {
    const EnemyEntity* unit = summon->unit;
    if (!summon->ShouldShowStatusUI() || unit == nullptr || unit->IsTrash() || unit->IsDead()) continue;
    // Bars are made on demand and kept. `shown` counts those used in this pass and is also the
    // index of the next one, so it can be at most one past the last bar, and a single copy is
    // enough.
    if (shown == summonBars.size()) {
      const Placement beside{.parent = summonBar->GetTransform().Parent()};
      summonBars.emplace_back(Instantiate(summonBar->Object(), beside).GetComponent<StatusBar>());
    }
    const float health = InverseLerp(0, unit->HpMax(), unit->Hp());
    // Both values are shares of 1, so they can be compared: health at 0.8 with 2 of 10 left of its
    // time shows 0.2. A unit without a duration counts as 1 here, which leaves its health to
    // decide.
    const float time = unit->GetDurationMax() > 0 ? unit->GetDurationLeft() / unit->GetDurationMax() : 1;
    summonBars[shown++]->Set(std::min(health, time), 1);
  }
  // Bars left over from a pass with more summons are hidden, not destroyed, and serve again later.
  for (size_t i = 0; i < summonBars.size(); ++i) summonBars[i]->Object().SetActive(i < shown);
}

void CharStatuses::SetPlayer(PlayerEntity* player0, PlayerEntity* player1) {
  // Stored before Bind, which looks in the pair for the hero to put in the back place.
  players = {player0, player1};
  Bind(player0);
  // The same pair set again, as the HUD refreshes, keeps the one in front for ShiftTo to compare with.
  if (inFront != player0 && inFront != player1) inFront = player0;
}

void CharStatuses::ShiftTo(PlayerEntity* player) {
  Bind(player);
  // The exchange records the new front even when there is no animator to play, so the next call
  // compares with the right hero. The same hero again plays nothing.
  if (std::exchange(inFront, player) != player && animator && animator->IsActiveAndEnabled())
    animator->Restart(player == players[1] ? "Shift1" : "Shift2");
}

void CharStatuses::Bind(PlayerEntity* current) {
  mainStatus->SetPlayer(current);
  // The back place gets the one of the pair that is not `current`. For a lone hero that is null,
  // which hides it.
  backStatus->SetPlayer(players[players[0] == current ? 1 : 0]);
}

// The run ends when the hero in play falls, however well the partner stands: while that is near and the
// partner could take over, the HUD says so under the pair.
void CharStatuses::RefreshLeadFalling() {
  if (!leadFallingHint) return;
  const PlayerEntity* lead = inFront;
  const PlayerEntity* partner = players[players[0] == inFront ? 1 : 0];
  // A warning needs both heroes alive and a pair that can shift. With 200 health at most, it
  // starts at 60.
  const bool near = lead && partner && !lead->IsDead() && !partner->IsDead() && lead->shifter &&
                    !lead->shifter->IsSingle && lead->HpMax() > 0 &&
                    lead->Hp() <= kLeadFallingShare * static_cast<float>(lead->HpMax());
  (leadFallingPlate ? *leadFallingPlate : leadFallingHint->Object()).SetActive(near);
  if (!near) return;
  std::string text =
      FormatText(MLString(MLKey::ui_hud_leadFalling).Value(), HeroName(*lead), HeroName(*partner));
  // The text is built each frame, so a change of heroes or language shows, but the label is
  // touched only when it differs.
  if (text != leadFallingHint->Text()) leadFallingHint->SetText(std::move(text));
  // The pulse goes from 1 to 0 and back 1.5 times a second, which moves the alpha between 1 and
  // 0.55. Unscaled time keeps it going when the game's time is slowed.
  const float pulse = 0.5f + 0.5f * std::cos(Clock::UnscaledTime() * kHintPulsePerSecond * 2 * kPi);
  leadFallingHint->color = leadFallingHint->color.WithAlpha(0.55f + 0.45f * pulse);
}

void CharStatuses::CheckCharacters() {
  PlayerEntity* inPlay = GameController::MyPlayer();
  // With no hero in play the old pair stays. Without a shifter there is no partner to show.
  if (inPlay) SetPlayer(inPlay, inPlay->shifter ? inPlay->shifter->GetOtherPlayer(inPlay) : nullptr);
}

void LevelLabel::OnFrame() {
  const MapRenderController* map = MapRenderController::Current();
  // Rounded down, so that 99.6% explored reads 99 and 100 is kept for a level seen whole.
  const int percent = map ? FloorToInt(Clamp01(map->GetVisitedPercent()) * 100) : 0;
  // shownPercent starts at -1, which no percentage equals, so the first frame writes the text.
  if (std::exchange(shownPercent, percent) == percent) return;
  const GameSession& session = Game::Session();
  std::string shown =
      session.Chapter() > 0 ? fmt::format("{} - {}", session.ShowChapter(), session.ShowSection()) : "";
  if (GameController::isNormalLevel())
    shown += fmt::format("   <size=75%><color=#a9b6c6>{}%</color></size>", percent);
  // Has to come before the next statement, which moves the text away.
  if (auto* backing = GetComponent<Image>()) backing->SetEnabled(!shown.empty());
  Deref(text ? text.Get() : GetComponent<Label>()).SetText(std::move(shown));
}

}  // namespace game
