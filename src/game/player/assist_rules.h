// Rules of the pair's assists that need nothing but numbers and combo steps.
#pragma once

#include "game/data/definitions/weapon_type_setting.h"

namespace game {

// The step a back hero's assist attack plays: of the steps that follow the weapon's first, the highest
// level wins, the first of equals, and a looping step stands aside for the steps that follow it. Null when
// the first step leads nowhere.
const WeaponComboSetting* ChooseBackupCombo(const WeaponComboSetting* initial);

// How far into its fade-in a back hero starts, when its fade-out had run that share of its time: so that
// it grows visible from where it had faded to.
float ShiftFadeInStartTime(float fadeOutShare, float fadeInTime);

}  // namespace game
