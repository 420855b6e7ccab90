#pragma once

#include <map>
#include <set>
#include <unordered_set>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "game/foundation/resources/res_type.h"
#include "game/prelude.h"

namespace engine {
class Font;
class Material;
class RenderTexture;
class Shader;
class SkeletonAsset;
class Sound;
class Sprite;
class VideoClip;
}  // namespace engine

namespace game {

class Language;
struct LevelMetaSetting;
struct PrefabInfo;
struct SoundGroup;
struct Subtitle;

ENGINE_ENUM(ResourcePackType, None = 0, Common = 1, Menu = 2, Dung = 3, NonBoss = 4, Boss = 5, Chapter = 6,
            Pre = 7);

// An asset or component that needs further templates loaded along with it.
class IGetAssetReferences {
 public:
  virtual ~IGetAssetReferences() = default;
  virtual std::vector<AssetRef<Template>> GetAssetReferences() const = 0;
};

// The assets that carry one label, which are loaded together.
struct ResourcePackInfo {
  std::string packLabel;
  std::vector<std::string> typesLabel;  // The kinds of asset to load, in order.
  bool IsLoaded = false;
  // The addresses of what was loaded for the pack, by kind: its own assets and those they refer to.
  std::vector<std::string> loadedGOs;
  std::vector<std::string> loadedAudios;
  std::vector<std::string> loadedSprites;
  std::vector<std::string> loadedSOs;
  // The templates that the pack's templates and settings need, all of them once it has loaded.
  std::set<std::string> subAssetRefs;

  void ClearLoaded();
};

// Finds assets by kind and name. Anything packaged can be asked for at any time; the packs are loaded
// ahead, behind a loading screen, so that play does not stall on the first use of an asset.
namespace ResourceManager {

using Progress = std::function<void(float)>;  // From 0 to 1; may be empty.

constexpr int64_t SystemMemoryLow = 3136;  // megabytes
// The labels of the kinds of asset in a pack; an asset of a pack carries both its pack's label and its
// kind's.
constexpr std::string_view LabelTypeGo = "L_GO";
constexpr std::string_view LabelTypeSprite = "L_Sprite";
constexpr std::string_view LabelTypeBgm = "L_Bgm";
constexpr std::string_view LabelTypeSfx = "L_Sfx";
constexpr std::string_view LabelTypeSo = "L_SO";
constexpr std::string_view LabelTypeKey = "L_Key";  // listed, never loaded
constexpr std::string_view SubtitlePathFormat = "{0}_sub/{1}_ass_{2}";

// Keys that look up by a view of their text.
struct KeyHash : std::hash<std::string_view> {
  using is_transparent = void;
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;

// The folder of each kind, and the kind and name of each built-in template.
extern const std::unordered_map<ResType, std::string> resourcePath;
extern const std::map<ResDefine, std::pair<ResType, std::string>> defineDict;

// What the pack loaders have loaded, by key; a pack's entries go when it is let go of.
inline KeyMap<Template*> resSceneObject;
inline KeyMap<Sprite*> resSprite;
inline KeyMap<Sound*> resAudioClip;
inline KeyMap<Asset*> resSettingsAsset;
// Every address met while listing a pack; only these may be loaded on the spot.
inline std::unordered_set<std::string, KeyHash, std::equal_to<>> keys;
// The address of each asset loaded by a pack, by its catalogue id.
inline KeyMap<std::string> internalIdToKey;
// What the references met by the loaders name: the catalogue id of each, by the reference's id.
inline KeyMap<std::string> assetRefToId;
// The address that a reference (followed by a variant's suffix) was resolved to.
inline KeyMap<std::string> assetRefToKey;
// Templates loaded on the spot, which the next scene unload lets go of. The value is always 0.
inline KeyMap<int> opsToRelease;
inline KeyMap<std::shared_ptr<RenderTexture>> tempTexture;

void Init();
// Does nothing: the catalogue is open by the time the game starts.
void OnAssetSystemInited(const AssetEntry* handle);
bool IsSystemRamLow();
// Hooks of the level start-up, which have nothing to do.
void Reset();
void Check();

// The folder and the name, without an ending.
std::string GetPath(ResType type, std::string_view name);
std::string GetPrefabKeyForPath(ResType type, std::string_view name);
std::string GetSpriteKeyForPath(ResType type, std::string_view name, std::string_view subName = {});
std::string GetSoKeyForPath(ResType type, std::string_view name);
std::string GetSimpleKeyForPath(ResType type, std::string_view name, std::string_view subName = {});
// Where the template's source lies in the project.
std::string GetEditorPrefabPath(ResType type, std::string_view name);
std::string GetEditorPrefabPath(const PrefabInfo& info);

// A settings asset is any of the game's own kinds of asset.
template <class T>
constexpr bool IsSettingsAsset =
    std::is_base_of_v<Asset, T> &&
    !(std::is_same_v<T, Template> || std::is_same_v<T, Sprite> || std::is_same_v<T, Sound> ||
      std::is_same_v<T, TextAsset> || std::is_same_v<T, VideoClip> || std::is_same_v<T, Material> ||
      std::is_same_v<T, Shader> || std::is_same_v<T, SkeletonAsset> || std::is_same_v<T, Font>);

namespace detail {
std::string_view Folder(ResType type);
Asset* LoadOnTheSpot(std::string_view key, bool isTemplate);
Asset* LoadAtPath(std::string_view path, const TypeInfo& type);
// The templates that effects, weapons, hits and elites create during play.
std::vector<AssetRef<Template>> LevelTemplateReferences();
// Forgets every asset and key the lookups hold: a stopped game's assets go with the engine's catalogue.
void ForgetLoaded();
// The key of T's kind written into `room`.
template <class T>
std::string_view KeyFor(fmt::memory_buffer& room, ResType type, std::string_view name) {
  const auto out = std::back_inserter(room);
  if constexpr (std::is_same_v<T, Template>)
    fmt::format_to(out, "{}{}.prefab", Folder(type), name);
  else if constexpr (std::is_same_v<T, Sprite>)
    fmt::format_to(out, "{}{}.png", Folder(type), name);
  else if constexpr (IsSettingsAsset<T>)
    fmt::format_to(out, "{}{}.asset", Folder(type), name);
  else
    fmt::format_to(out, "{}{}", Folder(type), name);
  return {room.data(), room.size()};
}
}  // namespace detail

// The asset under a full key: what a pack loaded, else with `sync` one listed by a pack, loaded on the spot
// and not kept, else null. An entry of another kind gives null.
template <class T>
T* GetResource(std::string_view key, bool sync) {
  const auto cached = [&](auto& cache) -> Asset* {
    const auto found = cache.find(key);
    return found == cache.end() ? nullptr : found->second;
  };
  Asset* entry = nullptr;
  if constexpr (std::is_same_v<T, Template>)
    entry = cached(resSceneObject);
  else if constexpr (std::is_same_v<T, Sprite>)
    entry = cached(resSprite);
  else if constexpr (std::is_same_v<T, Sound>)
    entry = cached(resAudioClip);
  else if constexpr (IsSettingsAsset<T>)
    entry = cached(resSettingsAsset);
  if (entry) return dynamic_cast<T*>(entry);
  if (sync && keys.contains(key))
    return dynamic_cast<T*>(detail::LoadOnTheSpot(key, std::is_same_v<T, Template>));
  return nullptr;
}

// The packaged asset at the kind's folder and the name, loaded by its path; null when there is none.
template <class T>
T* GetOldResource(ResType type, std::string_view name) {
  fmt::memory_buffer path;
  fmt::format_to(std::back_inserter(path), "{}{}", detail::Folder(type), name);
  return static_cast<T*>(detail::LoadAtPath({path.data(), path.size()}, T::StaticType()));
}
Template* GetOldResource(ResType type, std::string_view name);

// Null, silently, when there is no such asset. The interface's templates and the settings may be loaded on
// the spot when a pack listed them.
template <class T>
T* GetResource(ResType type, std::string_view name) {
  fmt::memory_buffer room;
  const std::string_view key = detail::KeyFor<T>(room, type, name);
  const bool sync =
      type == ResType::PrefabUI || type == ResType::PrefabUIScaleL || type == ResType::SettingsAsset;
  if (T* found = GetResource<T>(key, sync)) return found;
  return GetOldResource<T>(type, name);
}

// GetResource for callers that know sprites only by pointer.
const Sprite* GetSprite(ResType type, std::string_view name);

// An interface template is replaced by its large version, if any, on a phone and with large text.
const Template* GetResourceGO(ResType type, std::string_view name, bool dontUseUIVariant = false);
const Template* GetResourceGO(const PrefabInfo& info, bool dontUseMobileVariant = false);
// The variant whose name ends in the suffix, else the plain template. A miss is logged.
const Template* GetRefResourceGO(const AssetRef<Template>& assetRef, std::string_view suffix = {});
// Null, silently, for a reference that no loader has met.
Sound* GetRefResourceAudio(const AnyAssetRef& assetRef);
std::string GetPrefabName(const AssetRef<Template>& assetRef);

// Null when there is no such template. Without a rotation, the template's own is kept. The object is made
// active whatever `setActive` says.
SceneObject* CreateFromPrefab(const PrefabInfo& info, Vec3 position, bool setRotation = false,
                              Quat rotation = {}, Transform* parent = nullptr, bool setActive = true,
                              bool dontUseMobileVariant = false);
SceneObject* CreateFromPrefab(const Template* prefab, Vec3 position, bool setRotation = false,
                              Quat rotation = {}, Transform* parent = nullptr, bool setActive = true);

// The same texture for the same key, whatever size later calls ask for. A size of 0 means 512.
std::shared_ptr<RenderTexture> GetTempRenderTexture(const std::string& key, int width = 0, int height = 0,
                                                    TextureFormat format = TextureFormat::Rgba);
// The movie at that path under the videos' folder, none when there is none, and its subtitles in the
// language (the current one when none is given), else in the fallback one; none without either.
const VideoClip* GetMovieAndSubtitle(std::string_view filePath, std::shared_ptr<const Subtitle>& subtitle,
                                     const Language* language = nullptr);
// Lets go of the templates loaded on the spot; whenever a scene unloads.
void ReleaseAssetGoOnUnloadScene();

// The key table's generator, for the developer's tools: the catalogue id of what a reference names (empty
// when nothing), the ids of a list of references, and those of everything a level refers to.
std::string GetInernalIdFromAssetReference(const AnyAssetRef& reference);
void EditorLoadResourceAssetRefs(const std::vector<const AnyAssetRef*>& list, KeyMap<std::string>& dict);
KeyMap<std::string> EditorLoadResourcesDungOtherAssetRefs();

// For a chapter, a sub-id from 1 names one of its sections. Null when there is no such pack.
ResourcePackInfo* GetPackInfo(ResourcePackType type, int id = 0, int subId = 0);
// With `getKeyOnly` the pack's addresses are listed, for loading on first use, and nothing is loaded.
Routine PreLoadResources(ResourcePackType type, int id = 0, int subId = 0, Progress onProgress = {},
                         bool getKeyOnly = false);
Routine PreLoadResources(ResourcePackType type, Progress onProgress, bool getKeyOnly = false);
void UnloadResources(ResourcePackType type, int id = 0, int subId = 0);

// A load begun, and what it gave once done. The catalogue reads an asset at once, so a load is done when it
// is begun; it is still collected with the others a frame later, so that a loading screen is drawn between
// batches.
struct LoadOperation {
  std::string key;         // A listed asset's address, or a reference's id.
  std::string internalId;  // Where the catalogue found it.
  Asset* result = nullptr;
  bool IsDone() const { return true; }
};

// The loaders by label, which a pack load runs for each of its kinds. T is the kind to load: a template, a
// sprite, a sound, or Asset for the settings.
template <class T>
Routine LoadResourcePack(ResourcePackInfo* pack, std::string typeLabel, Progress onProgress, bool getKeyOnly);
// Collects finished loads into the caches until no more than `keepCount` are still outstanding.
template <class T>
Routine CheckOps(ResourcePackInfo* pack, std::vector<LoadOperation>* ops, int keepCount);
Routine LoadResourcePackKeys(ResourcePackInfo* pack, std::string typeLabel, Progress onProgress);

// The loaders by reference. With `onlyGetKey` only the references' catalogue ids are found.
template <class T>
Routine LoadResourceAssetRefs(std::vector<AnyAssetRef> list, ResourcePackInfo* pack, Progress onProgress,
                              bool onlyGetKey);
// What the pack's own assets refer to, and what that refers to in turn, each once.
template <class T>
Routine LoadResourceAssetRefs(ResourcePackInfo* pack, Progress onProgress);
// Like CheckOps, but files a finished load under its reference's catalogue id; `pack` may be null.
template <class T>
Routine CheckAssetRefOps(ResourcePackInfo* pack, std::vector<LoadOperation>* ops, int keepCount);
void GetSubAssetRefs(ResourcePackInfo* pack, const Template* prefab);
void GetSubAssetRefs(ResourcePackInfo* pack, const Asset* settings);
// Reports (progress + start) / total, when there is someone to tell.
void TryDoSubProgress(const Progress& onProgress, float progress, float start, float total);

Routine PrePreLoad(Progress onProgress = {});
Routine PreLoadResourcesForMenu(Progress onProgress = {});
Routine PreLoadResourcesForDung(int levelId, Progress onProgress = {}, bool isGuidance = false);
void UnloadResourcesForMenu(const Progress& onProgress = {});
// Lets go of the packs of the last level that the next one does not share.
void UnloadPreviousLevelResources(int toLevelId);
// The sounds that the menus play, and those and the templates' ids that the levels need.
Routine PreLoadResourcesOtherAssetRefs(Progress onProgress = {});
Routine PreLoadResourcesDungOtherAssetRefs(Progress onProgress = {});

// Sound variants load when their group is heard, and the first clip of each group with the packs. On a
// machine with little memory a group plays only its first few clips.
constexpr int MemoryLowLoadClipMax = 3;
int AudioClipsOnNeedLimit(int clipCount, bool isSystemRamLow);
Routine LoadAudioClipsOnNeed(const SoundGroup* group, bool isSystemRamLow = IsSystemRamLow());
// Frees the samples of every clip but the first.
void UnLoadAudioClipsVariants(const SoundGroup& group);

// What the level packs read of the level table: the registry's, unless a test gives another.
struct LevelTable {
  std::function<const LevelMetaSetting*(int levelId)> find;
  int maxChapter = 0;
};
void SetLevelTable(std::optional<LevelTable> table);

}  // namespace ResourceManager

}  // namespace game
