#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_asset.h"
#include "engine/core/event.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkeletonFollower;

// Plays and draws a skeleton. Each frame it poses the bones, moves their followers, and then delivers the
// animation's events, with or without a display.
//
// All of it is one renderer with one material: `properties` (_FillColor, _FillPhase, _Alpha and so on) reach
// every part, and cost no draw call.
class SkeletonAnimation final : public Renderer {
  ENGINE_CLASS(SkeletonAnimation)

 public:
  // One picture as it is posed now, in the skeleton's own space.
  struct Piece {
    const Sprite* sprite;
    Affine2 placement;
    Color color;
    int part;
  };

  // Does nothing the second time. The three accessors call it; without an asset the skeleton is empty.
  void Initialize();
  const SkeletonData& Data();
  Skeleton& GetSkeleton();
  AnimationState& State();

  // One step by hand, on top of the frame's own. It is scaled by `timeScale` too.
  void Advance(float deltaTime);
  // Poses the bones and moves their followers now, firing nothing.
  void Rebuild();

  // Each slot whose name starts with `prefix` begins a new part, which can cast a shadow of its own.
  void SeparateAtSlots(std::string_view prefix);
  // The names of those slots, in draw order. Part n ends just before separator n.
  std::vector<std::string> SeparatorSlotNames() const;
  int PartCount() const { return int(separators.size()) + 1; }

  // Replaces the contents of `pieces`, back to front.
  void CollectPieces(std::vector<Piece>& pieces);
  static void DrawPiece(Batch& batch, const Piece& piece, Color color);

  void Draw(Batch& batch) override;
  std::optional<Bounds> LocalBounds() const override;
  void OnEnable() override;

  AssetRef<SkeletonAsset> skeletonAsset;
  std::string initialSkin;
  std::string initialAnimation;  // Loops on track 0 from the start.
  float timeScale = 1;
  bool unscaledTime = false;
  bool visible = true;  // False draws nothing, shadow and trail included, while the animation goes on.
  // Drawn in place of `material` while set.
  std::shared_ptr<const Material> materialOverride;
  // Raised each time the pieces are laid into the mesh, before they are drawn. A listener may write the
  // extra fill channels, which stay as they are while the number of vertices does.
  Event<Mesh&> OnMeshUpdated;

 private:
  friend class SkeletonFollower;

  void MeasureReach();

  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<int> separators;
  std::vector<Ref<SkeletonFollower>> followers;
  std::vector<Piece> drawnPieces;
  Mesh mesh;        // four corners for each drawn piece
  float reach = 0;  // from the origin to the farthest corner of any picture
};

}  // namespace engine
