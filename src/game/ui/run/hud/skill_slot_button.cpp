/*
 * Draws a skill's icon, cooldown shade, rim and numbers by polling a shared skill state, so no
 * change has to be announced. Init hands over the states and the usability check and draws once;
 * from then on OnFrame repeats Refresh, which picks the state through Shown and tints the icon
 * through CheckEnable. `wasCooling` carries one frame's cooldown to the next, which is how its end
 * is noticed.
 */
#include "game/ui/run/hud/skill_slot_button.h"

#include "engine/animation/animator.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/records/skill_state.h"
#include "game/ui/navigation/input_cmd_button.h"

namespace game {
namespace {

constexpr Color kUnusableTint{0.42f, 0.44f, 0.52f, 1};
constexpr float kShortestCountedCooldown = 1;  // Shorter ones would only flicker.

std::string NumberOrNothing(int number, bool show) { return show ? std::to_string(number) : ""; }

// How full the rim is: with the energy of a skill that runs on it, or with the next of several charges.
float RimShare(const SkillState& state) {
  if (state.GetEnergyCurrent) return Clamp01(state.EnergyCurrent());
  // Turned round so that the rim fills as the wait shrinks: a normalized 0.25 draws 0.75.
  return state.IsInCdOrStoreCD() ? 1 - state.CdOrStoreCdNormalized() : 1;
}

}  // namespace

ENGINE_DESCRIBE(SkillSlotButton) {
  type.Base<Component>();
  ENGINE_FIELDS(skillCmd, icon, cooldown, rim, cooldownText, countText, costText, animator);
}

ENGINE_DESCRIBE(SkillSlotsGroup) {
  type.Base<Component>();
  ENGINE_FIELD(buttons);
}

void SkillSlotButton::Init(std::shared_ptr<SkillState> state, std::function<bool()> checkSkillEnable,
                           InputCmd cmd, std::shared_ptr<SkillState> alterState) {
  skill = std::move(state);
  alterSkill = std::move(alterState);
  isUsable = std::move(checkSkillEnable);
  skillCmd = cmd;
  // Otherwise the previous skill's cooldown could set off "Ready" for the new one in the Refresh
  // below.
  wasCooling = false;
  if (auto* key = GetComponentInChildren<InputCmdIcon>(/*includeInactive=*/true)) key->SetCmd(cmd);
  Refresh();
}

const SkillState* SkillSlotButton::Shown() const {
  return alterSkill && (!skill || skill->Data() == nullptr) ? alterSkill.get() : skill.get();
}

void SkillSlotButton::ConfigAlpha(float alpha) {
  configAlpha = alpha;
  CheckEnable();
}

void SkillSlotButton::CheckEnable() {
  const bool usable = !isUsable || isUsable();
  icon->color = (usable ? Color::White() : kUnusableTint).WithAlpha(icon->sprite ? configAlpha : 0);
}

void SkillSlotButton::Refresh() {
  const SkillState* state = Shown();
  if (state == nullptr) return;
  if (const Sprite* picture = state->GetActiveIcon(); picture && picture != icon->sprite.Get())
    icon->sprite = picture;
  // Follows the choice of sprite, because an icon without one is made fully transparent.
  CheckEnable();

  const bool cooling = state->IsInCD();
  // Judged by the full length, not by what is left: a 5-second cooldown with 0.3 left still reads
  // 1.
  const bool counted = cooling && state->CurrentCDMax() >= kShortestCountedCooldown;
  cooldown->fillAmount = cooling ? state->CDNormalized() : 0;
  rim->fillAmount = RimShare(*state);
  cooldownText->SetText(NumberOrNothing(CeilToInt(state->CD()), counted));
  // A skill that runs on energy pays no mana, whatever its row holds; its rim shows the energy.
  const bool paysMana = state->MP() > 0 && !state->GetEnergyCurrent;
  costText->SetText(NumberOrNothing(state->MP(), paysMana));
  const bool storesEnergy = state->GetEnergyCurrent && state->EnergyCapacity() > 1;
  countText->SetText(storesEnergy ? std::to_string(FloorToInt(state->EnergyCurrent()))
                                  : NumberOrNothing(state->StoreCount(), state->StoreCapacity() > 1));
  // The exchange stands first so that the flag is stored in every frame, even while cooling or
  // without an animator.
  if (std::exchange(wasCooling, counted) && !cooling && animator) animator->Restart("Ready");
}

}  // namespace game
