#pragma once

namespace engine {

class Component;

// Has `step` called on the component in every frame's animation stage, for as long as it stays enabled.
// Components are stepped in the order in which they first asked.
void AnimateWhileEnabled(Component& component, void (*step)(Component&));

}  // namespace engine
