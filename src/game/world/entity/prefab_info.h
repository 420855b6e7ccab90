#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/template.h"
#include "game/foundation/resources/res_type.h"
#include "game/prelude.h"

namespace game {

// Names an object template in one of three ways, tried in this order: an asset reference with an optional
// suffix, a built-in resource id, or a resource type and a name.
struct PrefabInfo {
  ENGINE_RECORD(PrefabInfo)

  PrefabInfo() = default;
  PrefabInfo(AssetRef<Template> prefab, std::string suffix = {});
  PrefabInfo(ResType resType, std::string resName);
  PrefabInfo(ResDefine res) : res(res) {}

  // Names nothing, as a new one, keeping the room of its names.
  void Clear();

  // Whether it names anything at all.
  bool IsSet() const { return prefab || res != ResDefine::None || !resName.empty(); }

  // Whether both name the same template, judged by the first way that both of them use. As keys, two are the
  // same only when all their members are, which is what == tests.
  bool Equals(const PrefabInfo& other) const;
  bool operator==(const PrefabInfo& other) const;
  size_t GetHashCode() const;

  std::string GetResStringKey() const;
  std::string ToString() const;

  AssetRef<Template> prefab;
  std::string guid;  // Stands for `prefab` in saves.
  ResType resType = ResType::PrefabUndefined;
  std::string resName;
  ResDefine res = ResDefine::None;
  std::string suffix;
  // What a pool files the template's views under; its own, never saved, and no part of the template's name.
  std::string _poolKey;

 private:
  void OnBeforeSerialize();
  void OnAfterDeserialize();
};

}  // namespace game

template <>
struct std::hash<game::PrefabInfo> {
  size_t operator()(const game::PrefabInfo& info) const { return info.GetHashCode(); }
};
