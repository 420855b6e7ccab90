/*
 * Rebuilds the line's points from the bones at each late frame, in list order and in world space,
 * passing over bones that are null.
 */
#include "game/fx/beams/bones_chain.h"

#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"

namespace game {

ENGINE_DESCRIBE(BonesChain) {
  type.Base<Component>();
  ENGINE_FIELDS(bones, isShadow, offset);
}

void BonesChain::OnLateFrame() {
  auto* line = GetComponent<LineRenderer>();
  if (!line) return;
  line->useWorldSpace = true;
  line->positions.clear();
  for (const Transform* bone : bones) {
    // The offset applies either way; a shadow starts from the bone's 2D position.
    if (bone) line->positions.push_back((isShadow ? ToVec3(bone->Position2D()) : bone->Position()) + offset);
  }
}

}  // namespace game
