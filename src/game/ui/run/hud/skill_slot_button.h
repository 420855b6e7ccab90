#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/prelude.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

namespace game {

class SkillState;

// A skill's place on the HUD: its icon, cooldown, charges and cost, dimmed while it cannot be used.
class SkillSlotButton final : public Component {
  ENGINE_CLASS(SkillSlotButton)

  // `alterState` is shown while the first has no skill.
  void Init(std::shared_ptr<SkillState> state, std::function<bool()> checkSkillEnable, InputCmd cmd,
            std::shared_ptr<SkillState> alterState = nullptr);
  void CheckEnable();
  // The opacity that the touch layout asks for.
  void ConfigAlpha(float alpha);
  // The skill that the slot shows now, if any.
  const SkillState* Shown() const;

  InputCmd skillCmd = InputCmd::None;
  Ref<Image> icon;
  Ref<Image> cooldown;  // a radial shade
  Ref<Image> rim;       // fills with the skill's energy, or with its next charge
  Ref<Label> cooldownText;
  Ref<Label> countText;
  Ref<Label> costText;
  Ref<Animator> animator;  // plays "Ready" when the skill can be used again

 private:
  void OnFrame() override { Refresh(); }

  void Refresh();

  std::shared_ptr<SkillState> skill;
  std::shared_ptr<SkillState> alterSkill;
  std::function<bool()> isUsable;
  float configAlpha = 1;
  bool wasCooling = false;
};

class SkillSlotsGroup final : public Component {
  ENGINE_CLASS(SkillSlotsGroup)

  std::vector<Ref<SkillSlotButton>> buttons;
};

}  // namespace game
