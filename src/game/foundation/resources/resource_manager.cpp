/*
 * Turns a kind and name, a built-in id or an asset reference into a loaded asset, or null on a
 * miss. Names become a folder-based key that GetResource tries in the caches, then, for a few
 * kinds, on the spot, and last by path. References go a longer way: the reference's id leads
 * through assetRefToId to a catalogue id, through internalIdToKey to an address, and from there to
 * the template in resSceneObject, with assetRefToKey remembering the address. The tables are
 * shared with the pack loaders, and ForgetLoaded empties them together.
 */
#include "game/foundation/resources/resource_manager.h"

#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/reflect/type_info.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/template.h"
#include "engine/video/video_clip.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_state.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/saved_options.h"
#include "game/input/options/options.h"
#include "game/ui/subtitles/subtitle.h"
#include "game/world/entity/prefab_info.h"

namespace game::ResourceManager {

namespace {

// Each folder but Root's ends in a slash, because callers append the name directly. Root's is
// empty, so its names are paths from the top. A value outside the enum gets the empty folder too.
std::string_view FolderOf(ResType type) {
  switch (type) {
    case ResType::PrefabUndefined: return "Other/";
    case ResType::PrefabSkillEffect: return "SkillEffect/";
    case ResType::PrefabOtherEffect: return "OtherEffect/";
    case ResType::PrefabUI: return "Prefabs/UI/";
    case ResType::PrefabUIScaleL: return "Prefabs/UI/ScaleL/";
    case ResType::Icon: return "Sprites/Icons/";
    case ResType::IconUnpack: return "Sprites/IconsUnpack/";
    case ResType::ControllerIcon: return "Sprites/ControllerIcons/";
    case ResType::SettingsAsset: return "Settings/";
    case ResType::PrefabDecorate: return "Decorate/";
    case ResType::Root: return "";
    case ResType::CharacterFace: return "Sprites2/Face/";
    case ResType::CharacterImage: return "Sprites/Role/";
    case ResType::CharacterSkeleton: return "Role/";
    case ResType::CharacterSkeletonExtra: return "RoleExtra/";
    case ResType::Monster: return "Monster/";
    case ResType::PrefabMap: return "MapPrefab/";
    case ResType::PrefabInteractable: return "InteractObj/";
    case ResType::Material: return "Material/";
    case ResType::PrefabBullet: return "Bullet/";
    case ResType::IapImage: return "Sprites/UI/Shop/";
    case ResType::MapLight: return "Objects/Dung/";
    case ResType::KeyboardIcon: return "Sprites/ControllerIcons/Keyboard/";
    case ResType::UI: return "Sprites/UI/";
    case ResType::HelpImage: return "Sprites/HelpImage/";
    case ResType::Video: return "Videos/";
    case ResType::PrefabObjects: return "Objects/";
  }
  return "";
}

}  // namespace

const std::unordered_map<ResType, std::string> resourcePath = [] {
  std::unordered_map<ResType, std::string> table;
  for (const ResType type : EnumValues<ResType>()) table.emplace(type, FolderOf(type));
  return table;
}();

// Every member in ascending value under the folder of the range it lies in; a range's opening marker
// changes the folder and is not entered itself.
const std::map<ResDefine, std::pair<ResType, std::string>> defineDict = [] {
  std::map<ResDefine, std::pair<ResType, std::string>> table;
  ResType current = ResType::PrefabUndefined;
  // EnemySkillHint (1001) follows the marker 1000 and gets PrefabUndefined, while
  // BloodHitParticles (2001) follows 2000 and gets PrefabOtherEffect. The closing markers, such as
  // 1999, are entered like ordinary members. A new range needs its own branch here, or its members
  // land in the folder of the range before it.
  for (const EnumInfo::Member& member : DescribeEnum(ResDefine{}).members) {
    const auto value = static_cast<ResDefine>(member.value);
    if (value == ResDefine::ResType_Other) {
      current = ResType::PrefabUndefined;
    } else if (value == ResDefine::ResType_OtherEffect) {
      current = ResType::PrefabOtherEffect;
    } else {
      table.emplace(value, std::pair(current, std::string(member.name)));
    }
  }
  return table;
}();

namespace {

constexpr std::string_view kMobileSuffix = "_Mobile";

struct LookupState {
  bool isInited = false;
  bool isSystemRamLow = false;
};

LookupState& State() {
  static LookupState state;
  return state;
}

// Templates that live under "Prefabs/" in the project as well as their own folder.
bool HasEditorPrefabFolder(ResType type) {
  // The interface kinds are left out because their folders already begin with "Prefabs/".
  switch (type) {
    case ResType::PrefabUndefined:
    case ResType::PrefabSkillEffect:
    case ResType::PrefabOtherEffect:
    case ResType::CharacterSkeleton:
    case ResType::CharacterSkeletonExtra:
    case ResType::Monster:
    case ResType::PrefabBullet: return true;
    default: return false;
  }
}

// HaveInit1 is tested first, so the saved options are not read before it is set.
bool UsesLargeText() {
  return GameState::HaveInit1 && SavedOptions::Options().GetEnum<Options::UITextSize>(
                                     Options::Item::UITextSize) == Options::UITextSize::Large;
}

// The id with the suffix put before its ending: "Bullet/Arrow.prefab" and "_Fire" give
// "Bullet/Arrow_Fire.prefab".
std::string VariantId(std::string_view id, std::string_view suffix) {
  // The id must contain a dot: without one `dot` is npos and the second substr throws
  // std::out_of_range. GetRefResourceGO checks for the dot before it calls.
  const size_t dot = id.rfind('.');
  return fmt::format("{}{}{}", id.substr(0, dot), suffix, id.substr(dot));
}

std::string LastComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

// A reference's own id, which the key table and the reference maps are keyed by. Asked for at every
// reference lookup, so a packaged asset's is read from its entry rather than made.
std::string GuidOf(const AnyAssetRef& reference) { return Assets::IdOf(reference.Address()); }
// The result refers either to the catalogue's entry or to `room`, so `room` must outlive it.
const std::string& GuidOf(const AnyAssetRef& reference, std::string& room) {
  if (const AssetEntry* entry = Assets::Find(reference.Address())) return entry->id;
  return room = GuidOf(reference);
}

// Not every packaged template comes with a pack (the first chapter's sections have none), and a pack that
// held one may have been let go of since, so a template that no loaded pack holds is loaded when it is
// named, as the reference loader would have.
Template* CacheTemplate(const std::string& address) {
  auto* prefab = Assets::Find(address) ? Assets::Load<Template>(address) : nullptr;
  // Kept in resSceneObject, so the next GetResource for this address finds it without a load.
  if (prefab) resSceneObject[address] = prefab;
  return prefab;
}

// The address of a template's id.
const std::string* TemplateKeyOfId(const std::string& id) {
  if (const std::string* address = FindValue(internalIdToKey, id)) return address;
  // An id that internalIdToKey lacks is tried as an address, which works because
  // GetInernalIdFromAssetReference hands out addresses as ids.
  if (!CacheTemplate(id)) return nullptr;
  // Filed as its own key, so the next lookup ends at the first test. The pointer survives later
  // insertions, since unordered_map does not move its elements on a rehash, but it ends with the
  // entry.
  return &(internalIdToKey[id] = id);
}

}  // namespace

namespace detail {

// The tables lead into one another by key, and several hold pointers that do not own their asset,
// so one left filled could answer with an asset that is gone. Resetting the state lets Init run
// and measure the memory again. The constant tables of folders and built-in templates stay.
void ForgetLoaded() {
  resSceneObject.clear();
  resSprite.clear();
  resAudioClip.clear();
  resSettingsAsset.clear();
  keys.clear();
  internalIdToKey.clear();
  assetRefToId.clear();
  assetRefToKey.clear();
  opsToRelease.clear();
  tempTexture.clear();
  State() = {};
}

// The view points into resourcePath, which is constant once built, so it does not dangle when the
// call ends.
std::string_view Folder(ResType type) {
  const auto found = resourcePath.find(type);
  return found == resourcePath.end() ? std::string_view() : std::string_view(found->second);
}

// A failed load answers null, silently. A template's load is let go of at the next scene unload.
Asset* LoadOnTheSpot(std::string_view key, bool isTemplate) {
  try {
    Asset* asset = Assets::IfLoaded(key);
    if (!asset) asset = &Assets::Require(key);
    // However often the same template is asked for, it has one entry here. Other kinds are not
    // recorded.
    if (isTemplate) opsToRelease.try_emplace(std::string(key), 0);
    return asset;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Several entries may answer to one path, so the first that loads as the asked type wins.
// GetOldResource casts the result with static_cast and relies on this check.
Asset* LoadAtPath(std::string_view path, const TypeInfo& type) {
  for (const AssetEntry* entry : Assets::FindAtPath(path)) {
    Asset* asset = Assets::LoadAny(entry->address);
    if (asset && asset->GetType().IsA(type)) return asset;
  }
  return nullptr;
}

}  // namespace detail

void Init() {
  LookupState& state = State();
  if (state.isInited) return;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // A value that sysconf cannot tell is -1, which ends as 0 megabytes and counts as not low. For
  // example, 524,288 pages of 4,096 bytes make 2,048 megabytes, below SystemMemoryLow (3,136), so
  // memory is low. Widening `pages` first keeps the product from overflowing where long has 32
  // bits.
  const int64_t megabytes = pages > 0 && pageSize > 0 ? int64_t{pages} * pageSize / (1024 * 1024) : 0;
  state.isSystemRamLow = megabytes >= 1 && megabytes < SystemMemoryLow;
  // The catalogue is opened with the engine, before the game starts.
  OnAssetSystemInited(nullptr);
  state.isInited = true;
}

void OnAssetSystemInited(const AssetEntry*) {}

bool IsSystemRamLow() { return State().isSystemRamLow; }

void Reset() {}

void Check() {}

std::string GetPath(ResType type, std::string_view name) {
  return fmt::format("{}{}", detail::Folder(type), name);
}

std::string GetPrefabKeyForPath(ResType type, std::string_view name) {
  return fmt::format("{}{}.prefab", detail::Folder(type), name);
}

// A sub-name goes in brackets after the ending: Icon, "Items" and "Sword" give
// "Sprites/Icons/Items.png[Sword]".
std::string GetSpriteKeyForPath(ResType type, std::string_view name, std::string_view subName) {
  std::string key = fmt::format("{}{}.png", detail::Folder(type), name);
  if (!subName.empty()) key += fmt::format("[{}]", subName);
  return key;
}

std::string GetSoKeyForPath(ResType type, std::string_view name) {
  return fmt::format("{}{}.asset", detail::Folder(type), name);
}

// A sub-name is joined with an underscore and no ending is added: UI, "Panel" and "Red" give
// "Sprites/UI/Panel_Red".
std::string GetSimpleKeyForPath(ResType type, std::string_view name, std::string_view subName) {
  std::string key = GetPath(type, name);
  if (!subName.empty()) key += fmt::format("_{}", subName);
  return key;
}

// PrefabBullet and "Arrow" give "Assets/Res/Prefabs/Bullet/Arrow.prefab".
std::string GetEditorPrefabPath(ResType type, std::string_view name) {
  return fmt::format("Assets/Res/{}{}{}.prefab", HasEditorPrefabFolder(type) ? "Prefabs/" : "",
                     detail::Folder(type), name);
}

std::string GetEditorPrefabPath(const PrefabInfo& info) {
  return GetEditorPrefabPath(info.resType, info.resName);
}

Template* GetOldResource(ResType type, std::string_view name) { return GetOldResource<Template>(type, name); }

const Sprite* GetSprite(ResType type, std::string_view name) { return GetResource<Sprite>(type, name); }

// On a phone "Shop" is tried as "Prefabs/UI/ScaleL/Shop_Mobile.prefab", then as
// "Prefabs/UI/ScaleL/Shop.prefab", and last as the plain "Prefabs/UI/Shop.prefab". Elsewhere large
// text adds just the middle step. The inner calls ask for PrefabUIScaleL, which has no variants,
// so they do not recurse further.
const Template* GetResourceGO(ResType type, std::string_view name, bool dontUseUIVariant) {
  if (type == ResType::PrefabUI && !dontUseUIVariant) {
    if (CommonFunctions::IsIOSorAndroid()) {
      if (const Template* mobile =
              GetResourceGO(ResType::PrefabUIScaleL, fmt::format("{}{}", name, kMobileSuffix), true))
        return mobile;
      if (const Template* large = GetResourceGO(ResType::PrefabUIScaleL, name, true)) return large;
    } else if (UsesLargeText()) {
      if (const Template* large = GetResourceGO(ResType::PrefabUIScaleL, name, true)) return large;
    }
  }
  return GetResource<Template>(type, name);
}

// The fields are tried in a fixed order: a set reference wins over a built-in id, and that over
// the kind and name.
const Template* GetResourceGO(const PrefabInfo& info, bool dontUseMobileVariant) {
  if (info.prefab) return GetRefResourceGO(info.prefab, info.suffix);
  if (info.res == ResDefine::None) return GetResourceGO(info.resType, info.resName, dontUseMobileVariant);
  const auto* found = FindValue(defineDict, info.res);
  // The variant switch has no bearing here, since defineDict files its templates under
  // PrefabUndefined or PrefabOtherEffect and variants exist for PrefabUI alone.
  return found ? GetResourceGO(found->first, found->second) : nullptr;
}

const Template* GetRefResourceGO(const AssetRef<Template>& assetRef, std::string_view suffix) {
  std::string room;
  const std::string& guid = GuidOf(assetRef, room);
  // An empty id is not stored, so a reference that the catalogue does not know yet is looked up
  // again next time.
  if (!assetRefToId.contains(guid)) {
    if (std::string id = GetInernalIdFromAssetReference(assetRef); !id.empty())
      assetRefToId[guid] = std::move(id);
  }
  const std::string* key = nullptr;
  if (!suffix.empty()) {
    // The reference's id followed by the suffix keys the variant in assetRefToKey, apart from the
    // plain template under the bare id. The buffer is reused from call to call to spare an
    // allocation.
    thread_local std::string variantKey;
    variantKey.assign(guid).append(suffix);
    if (const std::string* known = FindValue(assetRefToKey, variantKey)) {
      key = known;
    } else if (const std::string* id = FindValue(assetRefToId, guid); id && Contains(*id, ".")) {
      const std::string variant = VariantId(*id, suffix);
      if (const std::string* address = TemplateKeyOfId(variant))
        key = &(assetRefToKey[variantKey] = *address);
      else
        LogWarning("Cant find asset for <<{}>>{}", variant, guid);
    }
  }
  // Reached without a suffix or when the variant was not found, so a missing variant falls back to
  // the plain template.
  if (!key) {
    if (const std::string* known = FindValue(assetRefToKey, guid)) {
      key = known;
    } else if (const std::string* id = FindValue(assetRefToId, guid)) {
      if (const std::string* address = TemplateKeyOfId(*id)) key = &(assetRefToKey[guid] = *address);
    }
  }
  // The remembered address can outlast the loaded template, so a cache miss here loads it again.
  if (key) {
    if (Template* found = GetResource<Template>(*key, false)) return found;
    if (Template* found = CacheTemplate(*key)) return found;
  }
  // The text tells the two failures apart: "GetResource null" means an address was found but gave
  // no template, "Cant find id" that no address was found.
  LogError("{}{}>>{} {}", key ? "GetResource null from <<" : "Cant find id for <<", assetRef.Address(), guid,
           suffix);
  return nullptr;
}

Sound* GetRefResourceAudio(const AnyAssetRef& assetRef) {
  std::string* id = FindValue(assetRefToId, GuidOf(assetRef));
  if (!id) return nullptr;
  // Rewrites the shared entry in assetRefToId from catalogue id to address, because resAudioClip
  // is keyed by address.
  if (const std::string* address = FindValue(internalIdToKey, *id)) *id = *address;
  // Without `sync` nothing is loaded, so a sound that no loader has cached gives null.
  return GetResource<Sound>(*id, false);
}

// Resolves the template in full, so asking for a name may load it, and a miss logs an error and
// gives an empty name.
std::string GetPrefabName(const AssetRef<Template>& assetRef) {
  const Template* prefab = GetRefResourceGO(assetRef);
  return prefab ? prefab->name : std::string();
}

SceneObject* CreateFromPrefab(const PrefabInfo& info, Vec3 position, bool setRotation, Quat rotation,
                              Transform* parent, bool setActive, bool) {
  const Template* prefab = GetResourceGO(info, false);
  return prefab ? CreateFromPrefab(prefab, position, setRotation, rotation, parent, setActive) : nullptr;
}

SceneObject* CreateFromPrefab(const Template* prefab, Vec3 position, bool setRotation, Quat rotation,
                              Transform* parent, bool) {
  if (!prefab) return nullptr;
  // The heaviest hero template: how long it takes to build shows in the log.
  const bool isTimed = prefab->name == "Samurai";
  if (isTimed) LogInfo("{:.3f} Instantiate begin {}", Clock::RealTime(), prefab->name);
  SceneObject& created =
      Instantiate(*prefab, {.parent = parent,
                            .position = position,
                            .rotation = setRotation ? std::optional(rotation) : std::nullopt});
  if (isTimed) LogInfo("{:.3f} Instantiate end {}", Clock::RealTime(), prefab->name);
  return &created;
}

std::shared_ptr<RenderTexture> GetTempRenderTexture(const std::string& key, int width, int height,
                                                    TextureFormat format) {
  constexpr int kDefaultSize = 512;
  // A reference to the table's own slot, so filling it below also stores the texture. The table
  // keeps a share, and the texture lives on after callers drop theirs.
  std::shared_ptr<RenderTexture>& texture = tempTexture[key];
  if (!texture)
    texture = std::make_shared<RenderTexture>(width == 0 ? kDefaultSize : width,
                                              height == 0 ? kDefaultSize : height, format);
  return texture;
}

const VideoClip* GetMovieAndSubtitle(std::string_view filePath, std::shared_ptr<const Subtitle>& subtitle,
                                     const Language* language) {
  // Cleared first, so that no return below leaves the caller with the subtitle of an earlier
  // movie.
  subtitle.reset();
  // GetResource has no cache for movies or text, so both are found by their path under "Videos/".
  const VideoClip* clip = GetResource<VideoClip>(ResType::Video, filePath);
  if (!clip) return nullptr;
  if (!language) {
    const MultiLanguage* tables = MultiLanguage::ExistingInstance();
    language = tables ? tables->CurrentLanguage() : nullptr;
  }
  const std::string name = LastComponent(filePath);
  const auto pathIn = [&](const Language* in) {
    // For "intro/boss" and the short key "en" this gives "intro/boss_sub/boss_ass_en". A null
    // language gives an empty path, which skips the lookup.
    return in ? FormatText(SubtitlePathFormat, filePath, name, in->shortKey) : std::string();
  };
  const std::string languagePath = pathIn(language);
  const std::string fallbackPath = pathIn(MultiLanguage::FallbackLanguage());
  const TextAsset* text =
      languagePath.empty() ? nullptr : GetResource<TextAsset>(ResType::Video, languagePath);
  if (!text && !fallbackPath.empty()) text = GetResource<TextAsset>(ResType::Video, fallbackPath);
  if (text) subtitle = std::make_shared<const Subtitle>(SubtitleParser::LoadAssFile(*text));
  return clip;
}

// Templates cached in resSceneObject are not touched.
void ReleaseAssetGoOnUnloadScene() { opsToRelease.clear(); }

// This id is the entry's address, not the entry's own id that GuidOf gives. The two must not be
// mixed: GuidOf's keys assetRefToId, and this one is the value stored there.
std::string GetInernalIdFromAssetReference(const AnyAssetRef& reference) {
  const AssetEntry* location = Assets::Find(reference.Address());
  return location ? location->address : std::string();
}

// Null and unset references are skipped. One that names nothing in the catalogue is entered with
// an empty id, and a repeated one overwrites its own entry. The try sits inside the loop, so a
// reference that throws is logged and the rest still go in.
void EditorLoadResourceAssetRefs(const std::vector<const AnyAssetRef*>& list, KeyMap<std::string>& dict) {
  for (const AnyAssetRef* reference : list) {
    if (!reference || !reference->IsSet()) continue;
    try {
      dict[GuidOf(*reference)] = GetInernalIdFromAssetReference(*reference);
    } catch (const std::exception& error) {
      LogError("{}", error.what());
      LogError("{}", FormatText("预生成asset id失败：{0} {1} {2}", reference->Address(), reference->Address(),
                                GuidOf(*reference)));
    }
  }
}

}  // namespace game::ResourceManager
