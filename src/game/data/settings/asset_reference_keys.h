#pragma once

#include "game/prelude.h"

namespace game {

// Which key loads an asset that is known only by its id, for the assets that packs refer to.
struct AssetReferenceKeys : Asset {
  ENGINE_CLASS(AssetReferenceKeys)

  struct Bind {
    ENGINE_RECORD(Bind)
    std::string assetGuid;
    std::string key;
  };

  std::vector<Bind> list;

  // Derived by Init: from an asset's id to its key. A later bind of the same id wins.
  std::map<std::string, std::string> dict;

  void Init();
};

}  // namespace game
