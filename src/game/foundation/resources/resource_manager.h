#pragma once

#include <set>

#include "engine/assets/assets.h"
#include "game/foundation/resources/res_type.h"
#include "game/prelude.h"

namespace engine {
class RenderTexture;
class Sprite;
class VideoClip;
}  // namespace engine

namespace game {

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

void Init();
bool IsSystemRamLow();

// The folder and the name, without an ending.
std::string GetPath(ResType type, std::string_view name);
std::string GetPrefabKeyForPath(ResType type, std::string_view name);
std::string GetSpriteKeyForPath(ResType type, std::string_view name, std::string_view subName = {});
std::string GetSoKeyForPath(ResType type, std::string_view name);
std::string GetSimpleKeyForPath(ResType type, std::string_view name, std::string_view subName = {});

// A template by the key of GetPrefabKeyForPath, worked out on the stack: templates are looked up for every
// entity that is made, and many in a fight.
Template* GetTemplate(ResType type, std::string_view name);

// Null, silently, when there is no such asset.
template <class T>
T* GetResource(ResType type, std::string_view name) {
  if constexpr (std::is_same_v<T, Template>)
    return GetTemplate(type, name);
  else if constexpr (std::is_same_v<T, Sprite>)
    return Assets::Load<T>(GetSpriteKeyForPath(type, name));
  else if constexpr (std::is_same_v<T, TextAsset>)
    return Assets::Load<T>(GetPath(type, name));
  else
    return Assets::Load<T>(GetSoKeyForPath(type, name));
}

// GetResource for callers that know sprites only by pointer.
const Sprite* GetSprite(ResType type, std::string_view name);

// An interface template is replaced by its large version, if any, on a phone and with large text.
const Template* GetResourceGO(ResType type, std::string_view name, bool dontUseUIVariant = false);
const Template* GetResourceGO(const PrefabInfo& info, bool dontUseMobileVariant = false);
// The variant whose name ends in the suffix, else the plain template. A miss is logged.
const Template* GetRefResourceGO(const AssetRef<Template>& assetRef, std::string_view suffix = {});
std::string GetPrefabName(const AssetRef<Template>& assetRef);

// Null when there is no such template. Without a rotation, the template's own is kept.
SceneObject* CreateFromPrefab(const PrefabInfo& info, Vec3 position, std::optional<Quat> rotation = {},
                              Transform* parent = nullptr);
SceneObject* CreateFromPrefab(const Template* prefab, Vec3 position, std::optional<Quat> rotation = {},
                              Transform* parent = nullptr);

// The same texture for the same key, whatever size later calls ask for. A size of 0 means 512.
std::shared_ptr<RenderTexture> GetTempRenderTexture(const std::string& key, int width = 0, int height = 0);
// The text of a movie's subtitles in the current language, else in the fallback one; null without either.
const TextAsset* GetSubtitle(std::string_view filePath);
// The movie at that path under the videos' folder, none when there is none, and its subtitles as
// GetSubtitle finds them, none when there are none.
const VideoClip* GetMovieAndSubtitle(std::string_view filePath, std::shared_ptr<const Subtitle>& subtitle);

// For a chapter, a sub-id from 1 names one of its sections. Null when there is no such pack.
ResourcePackInfo* GetPackInfo(ResourcePackType type, int id = 0, int subId = 0);
Routine PreLoadResources(ResourcePackType type, int id = 0, int subId = 0, Progress onProgress = {});
void UnloadResources(ResourcePackType type, int id = 0, int subId = 0);

Routine PrePreLoad(Progress onProgress = {});
Routine PreLoadResourcesForMenu(Progress onProgress = {});
Routine PreLoadResourcesForDung(int levelId, Progress onProgress = {}, bool isGuidance = false);
void UnloadResourcesForMenu(const Progress& onProgress = {});
// Lets go of the packs of the last level that the next one does not share.
void UnloadPreviousLevelResources(int toLevelId);

// Sound variants load when their group is heard, and the first clip of each group with the packs. On a
// machine with little memory a group plays only its first few clips.
constexpr int MemoryLowLoadClipMax = 3;
int AudioClipsOnNeedLimit(int clipCount, bool isSystemRamLow);
void LoadAudioClipsOnNeed(const SoundGroup& group, bool isSystemRamLow = IsSystemRamLow());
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
