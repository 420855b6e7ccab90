#pragma once

#include "engine/scene/component.h"

namespace engine {

// The lists of components that the frame loop calls. Only the engine uses this.
class ComponentHooks {
 public:
  static void Add(Component& component);
  static void Remove(Component& component);
  static void RemoveForGood(Component& component, int hook);

  static void RunStarts();
  static void RunFixedSteps() { Run(Component::kFixedStep, &Component::OnFixedStep); }
  static void RunFrames() { Run(Component::kFrame, &Component::OnFrame); }
  static void RunLateFrames() { Run(Component::kLateFrame, &Component::OnLateFrame); }

  // Calls a hook inside the safety net.
  static void Call(Component& component, void (Component::*hook)());

 private:
  static void Enlist(Component& component);
  static void Delist(Component& component, int hook);
  static void Tidy(int hook);
  static void Run(int hook, void (Component::*function)());
};

}  // namespace engine
