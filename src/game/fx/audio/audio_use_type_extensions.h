#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/input_cmd.h"

namespace game::AudioUseTypeExtensions {

// What a menu plays for a command that has no sound of its own.
constexpr AudioUseType GetDefaultSound(InputCmd command) {
  switch (command) {
    case InputCmd::Confirm:
    case InputCmd::Action1:
    case InputCmd::Action2: return AudioUseType::UIConfirm;
    case InputCmd::Cancel: return AudioUseType::UICancel;
    case InputCmd::SecondLast:
    case InputCmd::SecondNext: return AudioUseType::UISelect;
    default: return AudioUseType::None;
  }
}

}  // namespace game::AudioUseTypeExtensions
