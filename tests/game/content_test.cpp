#include "engine/animation/skeleton_asset.h"
#include "engine/assets/assets.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Content = EngineTest;

TEST_F(Content, EveryAssetLoads) {
  for (const AssetEntry& entry : Assets::All()) EXPECT_TRUE(Assets::LoadAny(entry.address));
}

// A skeleton is compiled only when something first plays it, so a bad key or bone would otherwise wait for a
// run.
TEST_F(Content, EverySkeletonCompiles) {
  for (const AssetEntry& entry : Assets::All()) {
    const auto* skeleton = dynamic_cast<const SkeletonAsset*>(Assets::LoadAny(entry.address));
    if (!skeleton) continue;
    EXPECT_NO_THROW(skeleton->Data()) << entry.address;
  }
}

}  // namespace
}  // namespace engine
