#pragma once

#include "game/prelude.h"

namespace engine {
struct FunctionInfo;
}

namespace game {

ENGINE_ENUM(DebugActionKey, None = 0, RecoveryStatus = 400);

// Lets a developer tool ask for something without knowing who does it. A request stays until its bound action
// has run or somebody polls it away.
namespace DebugAction {

void Invoke(DebugActionKey key);
bool IsInvoked(DebugActionKey key, bool reset = true);
void BindAction(DebugActionKey key, std::function<void()> action);
// Removes the key's binding, whichever action is given.
void UnbindAction(DebugActionKey key, const std::function<void()>& action);

// Once a frame: runs the requested actions, and the functions whose keys went down.
void Update();
// Calls the developer settings' function of that name.
void DoFunction(std::string_view name);
// Whether a settings function may run now; one without a button always may.
bool IsFunctionValid(const FunctionInfo& function);
// The settings' own test of a function, "IsValid_" and its name; a missing test is an error and refuses.
bool IsCustomFunctionValid(const FunctionInfo& function);

}  // namespace DebugAction
}  // namespace game
