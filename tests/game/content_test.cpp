#include "engine/assets/assets.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Content = EngineTest;

TEST_F(Content, EveryAssetLoads) {
  for (const AssetEntry& entry : Assets::All()) EXPECT_TRUE(Assets::LoadAny(entry.address));
}

}  // namespace
}  // namespace engine
