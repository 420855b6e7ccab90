#pragma once

namespace engine {

class Component;

// Has `step` called on the component in every frame's animation stage, for as long as it stays enabled.
// Components are stepped in the order in which they first asked. `hint` may ask for the memory that a step
// will read, and changes nothing: with depth 0 two components ahead, for what the component points at, and
// with depth 1 the next one, for what that points at.
void AnimateWhileEnabled(Component& component, void (*step)(Component&),
                         void (*hint)(const Component&, int) = nullptr);

}  // namespace engine
