/*
 * Compares, hashes, prints and saves the name of a template. Saves carry an asset id in place of
 * the prefab's address: OnBeforeSerialize fills it in, and OnAfterDeserialize looks the address up
 * again. Equals is the loose test between two ways of naming, while == and GetHashCode are the
 * strict pair for keys.
 */
#include "game/world/entity/prefab_info.h"

#include "engine/assets/assets.h"
#include "game/world/entity/nil_text.h"

namespace game {

ENGINE_DESCRIBE(PrefabInfo) {
  type.BeforeWrite(&PrefabInfo::OnBeforeSerialize).AfterRead(&PrefabInfo::OnAfterDeserialize);
  ENGINE_FIELD(prefab);
  NilTextField(type, "guid", &PrefabInfo::guid).Key(0);
  ENGINE_FIELD(resType).Key(2);
  NilTextField(type, "resName", &PrefabInfo::resName).Key(3);
  ENGINE_FIELD(res).Key(4);
  NilTextField(type, "suffix", &PrefabInfo::suffix).Key(5);
}

PrefabInfo::PrefabInfo(AssetRef<Template> prefab, std::string suffix)
    : prefab(std::move(prefab)), suffix(std::move(suffix)) {}

PrefabInfo::PrefabInfo(ResType resType, std::string resName)
    : resType(resType), resName(std::move(resName)) {}

void PrefabInfo::Clear() {
  static const AssetRef<Template> kNone;
  prefab = kNone;  // a copy, which keeps the room of the address
  guid.clear();
  resType = ResType::PrefabUndefined;
  resName.clear();
  res = ResDefine::None;
  suffix.clear();
}

bool PrefabInfo::Equals(const PrefabInfo& other) const {
  // The suffix counts only here, where both sides have a prefab.
  if (prefab && other.prefab) return prefab == other.prefab && suffix == other.suffix;
  if (res != ResDefine::None && other.res != ResDefine::None) return res == other.res;
  return resType == other.resType && resName == other.resName;
}

bool PrefabInfo::operator==(const PrefabInfo& other) const {
  return prefab == other.prefab && suffix == other.suffix && resType == other.resType &&
         resName == other.resName && res == other.res;
}

// Hashes the same members that == compares. A member added to one must go into the other, or equal
// keys could land in different buckets.
size_t PrefabInfo::GetHashCode() const { return HashOf(prefab.Address(), suffix, resType, resName, res); }

std::string PrefabInfo::GetResStringKey() const {
  return prefab ? Assets::IdOf(prefab.Address()) : fmt::format("{}/{}", resType, resName);
}

std::string PrefabInfo::ToString() const {
  // Existence is asked first, so an asset that is gone yields its address without an attempt to
  // get it.
  if (prefab) return Assets::Exists(prefab.Address()) && prefab.Get() ? prefab->name : prefab.Address();
  return res != ResDefine::None ? EnumText(res) : GetResStringKey();
}

void PrefabInfo::OnBeforeSerialize() {
  if (prefab) guid = Assets::IdOf(prefab.Address());
}

void PrefabInfo::OnAfterDeserialize() {
  // Without an id, `prefab` stays as it is and the other ways of naming apply.
  if (guid.empty()) return;
  // A template that has left the game keeps its id as its address, and is reported when it is created.
  const AssetEntry* entry = Assets::FindById(guid);
  prefab = AssetRef<Template>(entry ? entry->address : guid);
}

}  // namespace game
