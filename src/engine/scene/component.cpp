/*
 * Drives a component's life through a few flags. Wake, SetEnabled and End all go through
 * UpdateRunning, which works out whether it should run and acts on a change alone. The base hooks,
 * reached when a class does not override them, mark the component so that later passes skip it.
 */
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scene_object.h"

namespace engine {

ENGINE_DESCRIBE(Component) { ENGINE_FIELD(enabled); }

void Component::SetEnabled(bool value) {
  enabled = value;
  UpdateRunning();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (ending || !object->IsActive()) return {};
  hasRoutines = true;
  return RoutineScheduler::Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
  if (std::exchange(hasRoutines, false)) RoutineScheduler::StopAll(this);
}

void Component::OnFixedStep() { ComponentHooks::RemoveForGood(*this, kFixedStep); }
void Component::OnFrame() { ComponentHooks::RemoveForGood(*this, kFrame); }
void Component::OnLateFrame() { ComponentHooks::RemoveForGood(*this, kLateFrame); }
void Component::OnParentChanged() { lacksNotices |= kParentNotice; }
void Component::OnChildrenChanged() { lacksNotices |= kChildrenNotice; }
void Component::OnLayerChanged() { lacksNotices |= kLayerNotice; }
void Component::LeaveFixedSteps() { ComponentHooks::RemoveForGood(*this, kFixedStep); }
void Component::LeaveLateFrames() { ComponentHooks::RemoveForGood(*this, kLateFrame); }
void Component::OnContact(const Contact&) {
  lacksContact = true;
  object->LeavesContacts(*this);
}

// Brings the component in line with whether its object is active.
void Component::Wake() {
  if (ending) return;
  // `created` stays false while the object is inactive, so OnCreate waits for the first
  // activation.
  if (object->IsActive() && !std::exchange(created, true)) ComponentHooks::Call(*this, &Component::OnCreate);
  UpdateRunning();
  // Disabling the component alone leaves its routines going.
  if (!object->IsActive()) StopAllRoutines();
}

void Component::UpdateRunning() {
  const bool shouldRun = created && enabled && !ending && object->IsActive();
  // Stored before the hooks run, so a hook that calls back in with the same state changes nothing.
  if (std::exchange(running, shouldRun) == shouldRun) return;
  if (running) {
    ComponentHooks::Add(*this);
    ComponentHooks::Call(*this, &Component::OnEnable);
  } else {
    ComponentHooks::Remove(*this);
    ComponentHooks::Call(*this, &Component::OnDisable);
  }
}

void Component::End() {
  // With this set first, UpdateRunning sees a stop: OnDisable comes before OnDestroy, and neither
  // can start a routine.
  if (std::exchange(ending, true)) return;
  UpdateRunning();
  if (created) ComponentHooks::Call(*this, &Component::OnDestroy);
  StopAllRoutines();
}

}  // namespace engine
