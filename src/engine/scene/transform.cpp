/*
 * Keeps local poses and works out world poses on demand. Setters mark a transform and everything
 * below it stale, and a read of the world pose refreshes it after its ancestors. Two rules hold
 * this together: nothing below a stale transform is fresh, and freshChildren equals the number of
 * children that are not stale, so marking can stop early. The tree half of the code keeps child
 * lists with holes in them, and SetParent joins both halves by moving a transform and then
 * restoring its world pose.
 */
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scenes.h"

namespace engine {
namespace {

// An axis scaled to nothing has no way back; it answers 0.
Vec3 DivideOrZero(Vec3 v, Vec3 by) {
  // For example, (6, 4, 5) by (2, 0, 1) gives (3, 0, 5).
  for (int axis = 0; axis < 3; ++axis) v[axis] = by[axis] == 0 ? 0 : v[axis] / by[axis];
  return v;
}

}  // namespace

ENGINE_DESCRIBE(Transform) { type.Base<Component>(); }

// A fresh transform that only moves keeps its turn and scale, so only the matrix's last column changes: it is
// worked out here as a refresh would, and the transform stays fresh. Below a fresh one all above are fresh.
void Transform::SetLocalPosition(Vec3 position) {
  if (std::exchange(localPosition, position) == position) return;
  // The next refresh will read the new position, and all below is stale already.
  if (stale) return;
  if (parent) {
    const Mat4& above = parent->world.matrix;
    world.matrix[3] = above[0] * position.x + above[1] * position.y + above[2] * position.z + above[3] * 1.f;
  } else {
    world.matrix[3] = Vec4(position, 1);
  }
  // No refresh will run for this move, so the version must go up here for PoseVersion to show it.
  ++poseVersion;
  MarkChildrenStale();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (std::exchange(localRotation, rotation) != rotation) MarkStale();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (std::exchange(localScale, scale) != scale) MarkStale();
}

void Transform::SetLocalPose(Vec3 position, Quat rotation, Vec3 scale) {
  // Each setter acts only on a real change, so a pose that differs just in position still leaves a
  // fresh transform fresh.
  SetLocalPosition(position);
  SetLocalRotation(rotation);
  SetLocalScale(scale);
}

void Transform::SetPosition(Vec3 position) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
  // The world turn is the parent's times the local one; for a unit quaternion the conjugate is the
  // inverse, which takes the parent's part off again.
  SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * rotation : rotation);
}

Vec3 Transform::InverseTransformPoint(Vec3 point) const { return InverseTransformVector(point - Position()); }

Vec3 Transform::InverseTransformVector(Vec3 vector) const {
  // Undoes the outermost ancestor first, and at each level the turn before the scale, the reverse
  // of Refresh. Under one parent turned by 90 degrees and scaled by 2, (0, 4) turns back to (4, 0)
  // and shrinks to (2, 0).
  if (parent) vector = parent->InverseTransformVector(vector);
  return DivideOrZero(glm::conjugate(localRotation) * vector, localScale);
}

void Transform::Refresh() const {
  Mat4 local = glm::mat4_cast(localRotation);
  for (int axis = 0; axis < 3; ++axis) local[axis] *= localScale[axis];
  local[3] = Vec4(localPosition, 1);
  if (parent) {
    // Reading the parent's pose refreshes it first if needed, which keeps every ancestor of a
    // fresh transform fresh.
    const WorldPose& above = parent->World();
    world = {above.matrix * local, above.rotation * localRotation, above.scale * localScale};
  } else {
    world = {local, localRotation, localScale};
  }
  ++poseVersion;
  if (std::exchange(stale, false) && parent) ++parent->freshChildren;
}

// All below a stale transform are stale, so the walk can stop at one. A child's flag is mostly not in the
// caches, so all of them are asked for before the first is read, rather than waited on one by one.
void Transform::MarkStale() {
  // The version is left alone, as PoseVersion refreshes a stale transform before it answers.
  if (std::exchange(stale, true)) return;
  if (parent) --parent->freshChildren;
  MarkChildrenStale();
}

void Transform::MarkChildrenStale() {
  if (freshChildren == 0) return;
  for (const Transform* child : children) {
    if (child) __builtin_prefetch(child->WalkFields());
  }
  for (Transform* child : children) {
    if (child) child->MarkStale();
  }
}

Transform& Transform::Root() { return parent ? parent->Root() : *this; }

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent || Object().ending) return;
  // IsChildOf is true for the transform itself, so this also stops it becoming its own parent.
  // Without the check the tree could close into a loop and the recursive walks would not end.
  if (Object().isTemplate || (newParent && (newParent->IsChildOf(*this) || newParent->IsExpired()))) {
    return LogError("'{}' cannot be given that parent", Name());
  }
  // A copy, taken while the old parent still counts. Reading it also makes this transform fresh,
  // so Detach, Attach and MarkStale take it off the old parent's count, add it to the new one's
  // and take it off again.
  const WorldPose before = World();
  Transform* oldParent = parent;
  Detach();
  Attach(newParent);
  MarkStale();
  if (keepWorldPose) {
    SetPosition(Vec3(before.matrix[3]));
    SetRotation(before.rotation);
    // Under a parent flattened in x or y the local scale stays as it was, since dividing would
    // turn it to 0. Otherwise a world scale of 6 under a parent's 2 becomes 3.
    if (const Vec3 above = parent ? parent->WorldScale() : Vec3(1); above.x != 0 && above.y != 0) {
      SetLocalScale(DivideOrZero(before.scale, above));
    }
  }
  // A part taken out of a kept tree stays kept; one that gains a parent loses its own flag. If the
  // new parent is null the old one is not, or the first line would have returned.
  Object().keptAcrossLoads = !parent && oldParent->Root().Object().keptAcrossLoads;
  Object().UpdateActive();
  // Hooks run last, when links, pose and active state agree.
  NotifyParentChanged();
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (newParent) newParent->NotifyChildrenChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

Transform* Transform::Child(int index) const {
  return index >= 0 && index < ChildCount() ? Children()[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  for (Transform* child : Children()) {
    if (child->Name() != path.substr(0, slash)) continue;
    // Siblings may share a name: if "Hand" is not below the first "Arm", the search goes on to the
    // next one.
    if (Transform* found = slash == path.npos ? child : child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform* Transform::FindDescendant(std::string_view name) const {
  for (Transform* child : Children()) {
    if (Transform* found = child->Name() == name ? child : child->FindDescendant(name)) return found;
  }
  return nullptr;
}

int Transform::SiblingIndex() const {
  if (parent) {
    // Called to close the holes, so that slot equals the index: in a list of A, hole, B, the slot
    // of B goes from 2 to 1.
    parent->Children();
    return static_cast<int>(slot);
  }
  const auto found = std::ranges::find(Siblings(), this);
  return found == Siblings().end() ? 0 : static_cast<int>(found - Siblings().begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  // Must come before the erase, which loses the old place; under a parent it also closes the
  // holes.
  const int from = SiblingIndex();
  if (std::erase(siblings, this) == 0) return;
  // The list is one shorter now, so its size is the last valid place, and kIntMax lands there.
  const int to = Clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + to, this);
  if (!parent) return;
  // Only the places between the two have shifted: a move from 3 to 1 renumbers 1 to 3. Roots have
  // no slots to renumber.
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) siblings[i]->slot = static_cast<uint32_t>(i);
  if (to != from) parent->NotifyChildrenChanged();
}

void Transform::CloseHoles() const {
  size_t kept = 0;
  for (Transform* child : children) {
    if (!child) continue;
    child->slot = static_cast<uint32_t>(kept);
    // The write place never passes the read place, so the list can be packed where it stands.
    children[kept++] = child;
  }
  children.resize(kept);
  holes = 0;
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent ? parent->children : Scenes::MutableRoots();
}

void Transform::Attach(Transform* newParent) {
  parent = newParent;
  if (parent && !stale) ++parent->freshChildren;
  if (parent) slot = static_cast<uint32_t>(parent->children.size());
  // The root of a template stays out of the scene's roots, so scene searches and unloading do not
  // reach it.
  if (parent || !Object().isTemplate) Siblings().push_back(this);
}

void Transform::Detach() {
  if (parent) {
    if (parent->children[slot] == this) {
      parent->children[slot] = nullptr;
      // In a list of 8 places the fourth hole sets off the closing, which spreads its cost over
      // the removals before it.
      if (++parent->holes * 2 >= parent->children.size()) parent->CloseHoles();
    }
    if (!stale) --parent->freshChildren;
    parent = nullptr;
    return;
  }
  // The roots are few; from the back, where short-lived objects are.
  auto& siblings = Siblings();
  const auto found = std::find(siblings.rbegin(), siblings.rend(), this);
  // The base of a reverse iterator lies one past its element, so it is stepped on once to erase
  // the right one.
  if (found != siblings.rend()) siblings.erase(std::next(found).base());
}

void Transform::NotifyParentChanged() {
  Object().Notify(&Component::OnParentChanged, Component::kParentNotice);
  // By index, with the size read each time, because a hook may change the list during the walk.
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i]) children[i]->NotifyParentChanged();
  }
}

void Transform::NotifyChildrenChanged() {
  Object().Notify(&Component::OnChildrenChanged, Component::kChildrenNotice);
}

}  // namespace engine
