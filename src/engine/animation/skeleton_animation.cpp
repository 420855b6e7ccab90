/*
 * Carries a skeleton through each frame: Advance steps the animation state, Rebuild applies it to
 * the pose and moves the followers, and events go out after that. Draw turns the slots into quads,
 * through a mesh that listeners may alter. Initialize creates the skeleton and its state together,
 * and the accessors and OnEnable call it first. CollectPieces serves both drawing and the single
 * measurement of the body's reach.
 */
#include "engine/animation/skeleton_animation.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/animation/skeleton_followers.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Animations stretch a body beyond its setup pose; it counts as in view this much farther out.
constexpr float kReachMargin = 2.5f;

// `data` changes only once asset->Data() has returned; until then it points to the empty skeleton,
// which is static because Skeleton keeps a pointer to it.
const SkeletonData& DataOf(const AssetRef<SkeletonAsset>& asset) {
  static const SkeletonData kEmpty;
  const SkeletonData* data = &kEmpty;
  if (asset.Get()) Guarded("skeleton", [&] { data = &asset->Data(); });
  return *data;
}

}  // namespace

ENGINE_DESCRIBE(SkeletonAnimation) {
  type.Base<Renderer>();
  ENGINE_FIELDS(skeletonAsset, initialSkin, initialAnimation, timeScale, unscaledTime, visible);
}

void SkeletonAnimation::Initialize() {
  // The skeleton is set before MeasureReach, whose call to CollectPieces comes back here through
  // Data(); this check ends that recursion.
  if (skeleton) return;
  const SkeletonData& data = DataOf(skeletonAsset);
  skeleton = std::make_unique<Skeleton>(data);
  state = std::make_unique<AnimationState>(data);
  skeleton->SetSkinByName(initialSkin);
  MeasureReach();
  state->SetAnimation(0, initialAnimation, /*loop=*/true);
  state->Apply(*skeleton);
}

void SkeletonAnimation::MeasureReach() {
  CollectPieces(drawnPieces);
  for (const Piece& piece : drawnPieces) {
    // Takes the larger distance on each axis. Min (-10, -20) and Max (30, 5) give the corner (30,
    // 20), about 36 long; at scale 2 and an origin 50 away, the reach is about 122.
    const Vec2 corner = glm::max(glm::abs(piece.sprite->Min()), glm::abs(piece.sprite->Max()));
    const float scale = std::max(Length(piece.placement.right), Length(piece.placement.up));
    reach = std::max(reach, Length(piece.placement.origin) + Length(corner) * scale);
  }
}

const SkeletonData& SkeletonAnimation::Data() { return GetSkeleton().Data(); }

Skeleton& SkeletonAnimation::GetSkeleton() {
  Initialize();
  return *skeleton;
}

AnimationState& SkeletonAnimation::State() {
  Initialize();
  return *state;
}

void SkeletonAnimation::OnEnable() {
  Renderer::OnEnable();
  Initialize();
  AnimateWhileEnabled(
      *this,
      [](Component& component) {
        auto& self = static_cast<SkeletonAnimation&>(component);
        self.Advance(self.unscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
      },
      [](const Component& component, int depth) {
        const auto& self = static_cast<const SkeletonAnimation&>(component);
        // The first pass fetches the objects themselves; deeper ones read pointers inside them,
        // which would stall if they had not arrived.
        if (depth == 0) {
          __builtin_prefetch(self.state.get());
          __builtin_prefetch(self.skeleton.get());
          __builtin_prefetch(self.followers.data());
          return;
        }
        if (self.skeleton) {
          __builtin_prefetch(self.skeleton->pose.bones.data());
          __builtin_prefetch(self.skeleton->pose.slots.data());
          __builtin_prefetch(&self.skeleton->Data());
        }
        if (self.state) self.state->PrefetchTracks();
        for (const Ref<SkeletonFollower>& follower : self.followers) __builtin_prefetch(follower.Identity());
      });
}

void SkeletonAnimation::Advance(float deltaTime) {
  State().Advance(deltaTime * timeScale);
  Rebuild();
  // Events go out with the bones already at the new time. If DeliverEvents answers true, the pose
  // and the followers are worked out again from the state as the events left it.
  if (state->DeliverEvents()) Rebuild();
}

void SkeletonAnimation::Rebuild() {
  State().Apply(*skeleton);
  // One walk follows the living followers in their order and closes the gaps that destroyed ones left. One
  // that a follower destroys is skipped; one that it adds is followed at the end.
  size_t kept = 0;
  // An index and a fresh size() each round are needed because Follow may add to the vector and
  // move its storage.
  for (size_t i = 0; i < followers.size(); ++i) {
    if (!followers[i]) continue;
    if (kept != i) followers[kept] = std::move(followers[i]);
    SkeletonFollower& follower = *followers[kept++];
    if (follower.IsEnabled()) follower.Follow();
  }
  followers.resize(kept);
}

void SkeletonAnimation::SeparateAtSlots(std::string_view prefix) {
  separators.clear();
  const std::vector<SlotData>& slots = Data().slots;
  // Every name starts with an empty prefix, so that case is kept out and leaves a single part. The
  // rising order is what the binary search in CollectPieces needs.
  for (size_t i = 0; i < slots.size() && !prefix.empty(); ++i) {
    if (slots[i].name.starts_with(prefix)) separators.push_back(int(i));
  }
}

std::vector<std::string> SkeletonAnimation::SeparatorSlotNames() const {
  std::vector<std::string> names;
  for (const int slot : separators) names.push_back(skeleton->Data().slots[size_t(slot)].name);
  return names;
}

void SkeletonAnimation::CollectPieces(std::vector<Piece>& pieces) {
  pieces.clear();
  const std::vector<SlotData>& slots = Data().slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    const Attachment* shown = skeleton->ShownAttachment(int(i));
    if (!shown || !shown->IsRegion()) continue;
    const Vec4 color = skeleton->pose.slots[i].color * shown->color;
    if (color.a <= 0) continue;
    const Affine2 offset = Affine2::From(shown->offset.position, shown->offset.rotation, shown->offset.scale);
    // For the part, upper_bound counts the separators at or before the slot: with separators 3 and
    // 6, slot 2 is in part 0, slot 3 in part 1 and slot 6 in part 2.
    pieces.push_back({.sprite = shown->sprite,
                      .placement = skeleton->BonePlacement(slots[i].bone) * offset,
                      .color = Color{color.r, color.g, color.b, color.a} * skeleton->tint,
                      .part = int(std::ranges::upper_bound(separators, int(i)) - separators.begin())});
  }
}

void SkeletonAnimation::DrawPiece(Batch& batch, const Piece& piece, Color color) {
  const Sprite& sprite = *piece.sprite;
  const auto corner = [&](Vec2 fraction) {
    return Vertex{ToVec3(piece.placement.Apply(sprite.Min() + sprite.Size() * fraction)), sprite.Uv(fraction),
                  color};
  };
  const Vertex corners[] = {corner({0, 0}), corner({1, 0}), corner({1, 1}), corner({0, 1})};
  batch.AddQuad(&sprite.GetTexture(), corners);
}

void SkeletonAnimation::Draw(Batch& batch) {
  if (!visible) return;
  if (materialOverride) batch.SetMaterial(materialOverride.get(), &properties);
  CollectPieces(drawnPieces);
  const size_t count = drawnPieces.size() * 4;
  mesh.vertices.clear();
  mesh.uv.clear();
  // The extra channels belong to corners by index, so they are dropped when the count changes: 12
  // pieces need 48 entries, 11 need 44.
  if (mesh.uv1.size() != count || mesh.uv2.size() != count) {
    mesh.uv1.clear();
    mesh.uv2.clear();
  }
  for (const Piece& piece : drawnPieces) {
    const Sprite& sprite = *piece.sprite;
    for (const Vec2& fraction : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
      mesh.vertices.push_back(ToVec3(piece.placement.Apply(sprite.Min() + sprite.Size() * fraction)));
      mesh.uv.push_back(sprite.Uv(fraction));
    }
  }
  if (OnMeshUpdated.HasListeners()) OnMeshUpdated(mesh);
  // Positions are read back from the mesh, so that what a listener moved takes effect; piece 2
  // owns vertices 8 to 11.
  for (size_t i = 0; i < drawnPieces.size(); ++i) {
    const Piece& piece = drawnPieces[i];
    Vertex corners[4];
    for (size_t c = 0; c < 4; ++c) corners[c] = {mesh.vertices[4 * i + c], mesh.uv[4 * i + c], piece.color};
    batch.AddQuad(&piece.sprite->GetTexture(), corners, mesh, 4 * i);
  }
}

// Uses the reach measured once on the setup pose with the initial skin on, so no pose is read
// here.
std::optional<Bounds> SkeletonAnimation::LocalBounds() const {
  return Bounds{{}, Vec2(reach * kReachMargin)};
}

}  // namespace engine
