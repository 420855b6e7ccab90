/*
 * Loads and releases the game's assets in labelled packs for the menu and for levels, as
 * coroutines that spread the work over frames and report progress. State() holds one process-wide
 * set of packs, and a pack keeps the keys of what it loaded, which is what a later unload goes by.
 * PreLoadResourcesForMenu and PreLoadResourcesForDung let go of what the previous screen no longer
 * shares, then run PreLoadResources pack by pack. That files finished loads in the shared caches
 * and afterwards follows the references found in loaded templates and settings. The last loaded
 * level and its guidance flag decide what the next change of level drops.
 */
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "engine/video/video_clip.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/foundation/pools.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audios_setting.h"
#include "game/world/entity/render_object.h"

namespace game {

// The labels stay, so the pack can be loaded again. Nothing is freed here: the key lists are the
// pack's record of its cache entries, so UnloadResources has to go through them before it calls
// this.
void ResourcePackInfo::ClearLoaded() {
  IsLoaded = false;
  loadedGOs.clear();
  loadedAudios.clear();
  loadedSprites.clear();
  loadedSOs.clear();
  subAssetRefs.clear();
}

}  // namespace game

// Packs are loaded ahead, a few assets a frame behind a loading screen, so that play does not stall on the
// first use of an asset. The catalogue keeps what it has loaded, so letting go of a pack frees what its
// assets hold in the sound device and on the card, and forgets them.
namespace game::ResourceManager {
namespace {

// How many loads may be outstanding before a frame is let pass, and how few then remain.
constexpr int kPackMaxWorkCount = 50;
// The waits start above twice the count that may remain. A pack waits once 101 loads are
// outstanding, until at most 50 are left; references wait at 41, until at most 20 are left.
constexpr int kRefMaxWorkCount = 20;
constexpr int kRefListingLimit = 20;
constexpr int kRefOpsBound = 40;

// Pack pointers handed out by GetPackInfo point into these maps, whose nodes stay put while packs
// are looked up or loaded. Section packs are keyed by chapter and section, the other maps by a
// single value.
struct Packs {
  Packs();

  std::map<ResourcePackType, ResourcePackInfo> ResourcePacksInfo;
  std::map<int, ResourcePackInfo> ResourceChapterPacksInfo;
  std::map<int, ResourcePackInfo> ResourceBossPacksInfo;
  std::map<std::pair<int, int>, ResourcePackInfo> ResourceSectionPacksInfo;
  ResourcePackInfo packOther{.packLabel = "other"};
  ResourcePackInfo packDungOther{.packLabel = "dunOther"};
  ResourcePackInfo packAudios{.packLabel = "audios"};  // the sound variants heard so far

  bool isPrePreLoaded = false;
  bool isMenuLoaded = false;
  // Below 1 there are no level packs to drop, which holds both at the start (-1) and after the
  // menu (0).
  int lastLoadedLevel = -1;  // 0 after the menu
  // Belongs to the identity of what is loaded: the same level with another guidance flag is not
  // taken as already loaded, because the guidance adds the pack of chapter 0.
  bool lastLoadedGuidance = false;
  // While set, it takes the place of the DataManager for both level rows and the highest chapter,
  // so the two answers come from one source.
  std::optional<LevelTable> levelTable;
};

ResourcePackInfo Pack(std::string label, std::vector<std::string> types = {}) {
  return {.packLabel = std::move(label), .typesLabel = std::move(types)};
}

// The order of the type labels is the order in which PreLoadResources loads them. A pack that is
// not entered here cannot be found by GetPackInfo, and asking for it only logs a message.
Packs::Packs() {
  const std::string go(LabelTypeGo), so(LabelTypeSo), bgm(LabelTypeBgm), sprite(LabelTypeSprite);
  ResourcePacksInfo.emplace(ResourcePackType::Pre, Pack("L_Pre", {go, so}));
  ResourcePacksInfo.emplace(ResourcePackType::Menu, Pack("L_Menu", {sprite}));
  ResourcePacksInfo.emplace(ResourcePackType::Common, Pack("L_Common", {sprite}));
  ResourcePacksInfo.emplace(ResourcePackType::Dung, Pack("L_Dung", {go}));
  // Without type labels a load of this pack finds nothing to do and just marks it loaded; it still
  // takes part in the changes between boss and other levels.
  ResourcePacksInfo.emplace(ResourcePackType::NonBoss, Pack("L_NonBoss"));
  ResourceChapterPacksInfo.emplace(0, Pack("L_C0", {go, so}));
  const std::pair<int, const char*> chapters[] = {{1, "L_C1"}, {2, "L_C2"}, {3, "L_C3"}, {4, "L_C4"}};
  for (const auto& [chapter, label] : chapters)
    ResourceChapterPacksInfo.emplace(chapter, Pack(label, {go, bgm, so}));
  const std::pair<int, const char*> bosses[] = {
      {1, "L_Boss1"}, {2, "L_Boss2"}, {3, "L_Boss3"}, {4, "L_Boss4"}};
  for (const auto& [chapter, label] : bosses)
    ResourceBossPacksInfo.emplace(chapter, Pack(label, {go, bgm, so}));
  // The first chapter's sections have no packs of their own: what they hold loads when it is first used.
  const std::tuple<int, int, const char*> sections[] = {
      {2, 1, "L_C2S1"}, {2, 2, "L_C2S2"}, {2, 3, "L_C2S3"}, {3, 1, "L_C3S1"}, {3, 2, "L_C3S2"},
      {3, 3, "L_C3S3"}, {4, 1, "L_C4S1"}, {4, 2, "L_C4S2"}, {4, 3, "L_C4S3"}, {4, 4, "L_C4S4"},
      {4, 5, "L_C4S5"}, {4, 6, "L_C4S6"}, {4, 7, "L_C4S7"}};
  for (const auto& [chapter, section, label] : sections)
    ResourceSectionPacksInfo.emplace(std::pair(chapter, section), Pack(label, {go, so}));
}

// The packs and the lookups' caches point into the engine's catalogue, which a stopped game closes: the
// next start in the same process lists and loads its packs anew. A level table a test gave stays.
void ForgetPacks(Packs& packs) {
  Packs fresh;
  // The table is moved out before the old packs are overwritten, or it would be lost with them.
  // The assignment replaces the maps, so pack pointers taken from them earlier are no longer
  // valid.
  fresh.levelTable = std::move(packs.levelTable);
  packs = std::move(fresh);
  detail::ForgetLoaded();
}

Packs& State() {
  // The packs are built before the subscription, which is made once, on the first call. The
  // handler needs no capture because the packs are static.
  static Packs packs;
  static const bool kForgetsOnStop =
      (engine::Application::OnStopped().Subscribe([] { ForgetPacks(packs); }), true);
  (void)kForgetsOnStop;
  return packs;
}

// Null means that the level has no row. The loading and unloading code treats that as a level
// which may stand in any chapter, so a table without a find function sends every level down that
// path.
const LevelMetaSetting* LevelRow(int levelId) {
  const Packs& packs = State();
  if (packs.levelTable) return packs.levelTable->find ? packs.levelTable->find(levelId) : nullptr;
  return DataManager::Instance().GetLevelMetaSettingById(levelId);
}

int MaxChapter() {
  const Packs& packs = State();
  return packs.levelTable ? packs.levelTable->maxChapter : DataManager::Instance().DataMaxChapter;
}

// A missing row counts as no boss level, which lets callers pass the result of LevelRow unchecked.
bool IsBoss(const LevelMetaSetting* row) { return row && row->isBoss != 0; }

void Report(const Progress& progress, float value) {
  if (progress) progress(value);
}

// A step's progress p passed on to its sequence as (p + start) / total.
Progress SubProgress(const Progress& outer, float start, float total) {
  // An empty callback stays empty, so the steps below can skip their reporting. Otherwise the
  // outer callback is copied into the closure, which may outlive the caller's expression. With
  // start 7 and total 10, a step that is half done reports (0.5 + 7) / 10 = 0.75.
  if (!outer) return {};
  return [outer, start, total](float p) { TryDoSubProgress(outer, p, start, total); };
}

// The sounds come after the tenth that a reference preload reports before them.
Progress AfterFirstTenth(const Progress& outer) {
  if (!outer) return {};
  return [outer](float p) { outer(0.9f * p + 0.1f); };
}

ResourcePackInfo* FindPackOrReport(ResourcePackType type, int id, int subId) {
  ResourcePackInfo* pack = GetPackInfo(type, id, subId);
  if (!pack) {
    // A missing section pack is only a warning, since the first chapter's sections have none and
    // are still asked for. A missing pack without a section is an error. In both cases the caller
    // gets null and does nothing further.
    const std::string message = FormatText("Cant find Res Pack {0} {1} {2}", EnumText(type), id, subId);
    if (subId != 0)
      LogWarning("{}", message);
    else
      LogError("{}", message);
  }
  return pack;
}

// The catalogue's own id comes first, and the id derived from the address serves when there is no
// entry. The reference tables are read and written under this id, so a lookup has to form it the
// same way as the store did.
std::string GuidOf(const AnyAssetRef& reference) {
  if (const AssetEntry* entry = Assets::Find(reference.Address())) return entry->id;
  return Assets::IdOf(reference.Address());
}

// An empty total counts as finished, which also avoids dividing zero by zero. With 30 loads
// started, 10 of them outstanding and 80 in all, callers pass 20 and 80 and get 0.25.
float Fraction(size_t part, size_t total) {
  return total == 0 ? 1 : static_cast<float>(part) / static_cast<float>(total);
}

// A sound of a pack is ready to be heard once loaded: its samples are read now, behind the loading screen.
void ReadSamples(Asset* asset) {
  if (const auto* sound = dynamic_cast<const Sound*>(asset)) Audio::Load(*sound);
}

// Files a finished load in the cache of T's kind and, when a pack is given, in the pack's list of that kind,
// collecting what a template or a settings asset refers to.
template <class T>
void FileLoaded(ResourcePackInfo* pack, const std::string& key, Asset* result) {
  // A failed load, or a result of another kind, gives null here. Its key is still filed with a
  // null asset and listed in the pack, so whoever reads the caches or frees from them has to allow
  // for null.
  T* asset = dynamic_cast<T*>(result);
  if constexpr (std::is_same_v<T, Sound>) {
    ReadSamples(asset);
    resAudioClip[key] = asset;
    if (pack) pack->loadedAudios.push_back(key);
  } else if constexpr (std::is_same_v<T, Sprite>) {
    resSprite[key] = asset;
    if (pack) pack->loadedSprites.push_back(key);
  } else if constexpr (std::is_same_v<T, Template>) {
    // References are collected only when there is a pack to hold them. PreLoadResources loads them
    // once all type labels of the pack are through.
    resSceneObject[key] = asset;
    if (pack) {
      pack->loadedGOs.push_back(key);
      GetSubAssetRefs(pack, asset);
    }
  } else {
    static_assert(std::is_same_v<T, Asset>, "the settings load as Asset");
    resSettingsAsset[key] = asset;
    if (pack) {
      pack->loadedSOs.push_back(key);
      GetSubAssetRefs(pack, asset);
    }
  }
}

// Finishes the outstanding loads, in order, until at most `keepCount` remain, letting a frame pass before
// each look. `file` puts one finished load where it belongs.
template <class File>
Routine CollectOps(std::vector<LoadOperation>* ops, int keepCount, File file) {
  // A call with no more than keepCount loads returns without letting a frame pass; above that at
  // least one frame passes, even if all loads are done. The list belongs to the awaiting caller
  // and must live until this ends. One look files every finished load, so fewer than keepCount may
  // remain.
  while (static_cast<int>(ops->size()) > keepCount) {
    co_await NextFrame{};
    std::vector<LoadOperation> outstanding;
    for (LoadOperation& op : *ops) {
      if (op.IsDone())
        file(op);
      else
        outstanding.push_back(std::move(op));
    }
    *ops = std::move(outstanding);
  }
}

// Takes just the first clip of each interface sound group, plus the two pieces of menu music.
// Further variants are left to LoadAudioClipsOnNeed. Without loaded data the list is empty.
std::vector<AnyAssetRef> MenuSounds() {
  std::vector<AnyAssetRef> references;
  if (!DataManager::IsLoaded() || !DataManager::Instance().audiosSetting) return references;
  const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
  for (const SoundGroup& group : audios.sounds) {
    if (!AudioUseTypeExtensions::IsForUI(group.useType) || group.clips.empty() || !group.clips.front())
      continue;
    references.push_back(group.clips.front());
    // Counts the first clip as taken care of, so that LoadAudioClipsOnNeed goes on from index 1.
    group.loadedCount = 1;
  }
  for (const MusicSetting& music : audios.music) {
    if (music.useType == AudioUseType::BgmMenuStart || music.useType == AudioUseType::BgmMenuCharacter)
      references.push_back(music.clip);
  }
  return references;
}

// The counterpart of MenuSounds for the groups that are not for the interface, again with the
// first clip only. All music is listed, including the fade-in clips that are set.
std::vector<AnyAssetRef> LevelSounds() {
  std::vector<AnyAssetRef> references;
  if (!DataManager::IsLoaded() || !DataManager::Instance().audiosSetting) return references;
  const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
  for (const SoundGroup& group : audios.sounds) {
    if (AudioUseTypeExtensions::IsForUI(group.useType) || group.clips.empty() || !group.clips.front())
      continue;
    references.push_back(group.clips.front());
    group.loadedCount = 1;
  }
  for (const MusicSetting& music : audios.music) {
    references.push_back(music.clip);
    if (music.fadeInClip) references.push_back(music.fadeInClip);
  }
  return references;
}

void LogSoundCounts(const std::vector<AnyAssetRef>& sounds) {
  // The set leaves out repeated sounds, so the log shows how many references there are and how
  // many different assets they name.
  std::set<std::string> guids;
  for (const AnyAssetRef& sound : sounds) guids.insert(GuidOf(sound));
  LogInfo("assetsAudio {} {}", sounds.size(), guids.size());
}

// What a pack's asset holds on the card or in the sound device goes once no other loaded pack lists it, as
// the catalogue would count its holders; the asset itself lasts as long as the program, as plain pointers to
// it may be kept.
bool HeldByOtherLoadedPack(const ResourcePackInfo* except, const std::string& key) {
  const Packs& packs = State();
  const auto holds = [&](const ResourcePackInfo& pack) {
    // The pack being unloaded is still marked loaded at this point, so it has to be excluded by
    // address; otherwise it would count as a holder of its own assets and nothing would ever be
    // freed.
    if (&pack == except || !pack.IsLoaded) return false;
    for (const auto* list : {&pack.loadedGOs, &pack.loadedAudios, &pack.loadedSprites, &pack.loadedSOs}) {
      if (std::ranges::find(*list, key) != list->end()) return true;
    }
    return false;
  };
  for (const auto& [type, pack] : packs.ResourcePacksInfo)
    if (holds(pack)) return true;
  for (const auto* table : {&packs.ResourceChapterPacksInfo, &packs.ResourceBossPacksInfo}) {
    for (const auto& [id, pack] : *table)
      if (holds(pack)) return true;
  }
  for (const auto& [id, pack] : packs.ResourceSectionPacksInfo)
    if (holds(pack)) return true;
  return holds(packs.packOther) || holds(packs.packDungOther) || holds(packs.packAudios);
}

void ReleaseSound(const Sound* sound) {
  if (sound) Audio::Release(*sound);
}

// A level that the level table lacks may stand in any chapter: every chapter's packs are loaded for it.
Routine PreLoadEveryChapter(Progress onProgress) {
  constexpr float kSteps = 5;
  float start = 3;
  const float step = 2 / static_cast<float>(2 * MaxChapter() + 1);
  co_await PreLoadResources(ResourcePackType::NonBoss, 0, 0, SubProgress(onProgress, start, kSteps));
  start += step;
  // Runs over the same chapters as UnloadEveryChapter, and the two must keep matching or packs
  // would stay loaded. Section packs are not part of it. With a highest chapter of 0 only the
  // NonBoss pack is loaded.
  for (int chapter = 1; chapter <= MaxChapter(); ++chapter) {
    co_await PreLoadResources(ResourcePackType::Chapter, chapter, 0, SubProgress(onProgress, start, kSteps));
    start += step;
    co_await PreLoadResources(ResourcePackType::Boss, chapter, 0, SubProgress(onProgress, start, kSteps));
    start += step;
  }
}

// The row must not be null. For a boss level in section 1 the section before it is 0, which
// GetPackInfo resolves to the chapter's own pack; that one is loaded by then, so the call returns
// at once.
Routine PreLoadLevelPacks(const LevelMetaSetting* row, bool isGuidance, Progress onProgress) {
  const auto tenth = [&](float start) { return SubProgress(onProgress, start, 10); };
  const int chapter = row->chapter;
  co_await PreLoadResources(ResourcePackType::Chapter, chapter, 0, tenth(7));
  if (!IsBoss(row)) {
    co_await PreLoadResources(ResourcePackType::NonBoss, 0, 0, tenth(7.5f));
    co_await PreLoadResources(ResourcePackType::Chapter, chapter, row->section, tenth(8));
  } else {
    co_await PreLoadResources(ResourcePackType::Boss, chapter, 0, tenth(7.5f));
    // A boss level shares the pack of the section before it.
    co_await PreLoadResources(ResourcePackType::Chapter, chapter, row->section - 1, tenth(7.8f));
    co_await PreLoadResources(ResourcePackType::Chapter, chapter, row->section, tenth(8));
  }
  if (isGuidance) co_await PreLoadResources(ResourcePackType::Chapter, 0, 0, tenth(9));
}

// A level without a row had every chapter's packs loaded for it, and has no chapter to compare with.
void UnloadEveryChapter() {
  UnloadResources(ResourcePackType::NonBoss);
  for (int chapter = 1; chapter <= MaxChapter(); ++chapter) {
    UnloadResources(ResourcePackType::Chapter, chapter);
    UnloadResources(ResourcePackType::Boss, chapter);
  }
}

// Drops only what the next level does not share. From section 2 to a boss level in section 3 of
// the same chapter, the NonBoss pack goes, while the chapter pack and the pack of section 2 stay
// for the boss level. A null target shares nothing: its chapter counts as 0.
void UnloadLevelPacks(const LevelMetaSetting& last, const LevelMetaSetting* to) {
  const int toChapter = to ? to->chapter : 0;
  const int toSection = to ? to->section : 0;
  if (!to || IsBoss(to) != IsBoss(&last)) {
    if (IsBoss(&last))
      UnloadResources(ResourcePackType::Boss, last.chapter);
    else
      UnloadResources(ResourcePackType::NonBoss);
  }
  if (last.chapter != toChapter) {
    UnloadResources(ResourcePackType::Chapter, last.chapter);
    UnloadResources(ResourcePackType::Chapter, last.chapter, last.section);
    if (!IsBoss(&last)) return;
    // Down to the first section that is no boss level, whose pack the boss level shared.
    for (int section = last.section - 1; section >= 0; --section) {
      // At section 0 this names the chapter's pack, which was unloaded just above, so the call has
      // no effect. A section without a row counts as no boss level and ends the walk.
      UnloadResources(ResourcePackType::Chapter, last.chapter, section);
      const LevelMetaSetting* below = LevelRow(DataManager::GetLevelId(last.chapter, section));
      if (!IsBoss(below)) break;
    }
    return;
  }
  if (last.section == toSection) return;
  // The boss level that follows uses this section's pack as well, so it is kept rather than
  // dropped and loaded again.
  if (IsBoss(to) && to->section == last.section + 1) return;
  UnloadResources(ResourcePackType::Chapter, last.chapter, last.section);
}

}  // namespace

void TryDoSubProgress(const Progress& onProgress, float progress, float start, float total) {
  if (onProgress) onProgress((progress + start) / total);
}

// Looks at the components of the template's root and takes references from those that have a
// RenderObject. The pack holds addresses in a set, so a template referred to many times is loaded
// once.
void GetSubAssetRefs(ResourcePackInfo* pack, const Template* prefab) {
  if (!pack || !prefab) return;
  for (const auto& component : prefab->Root().Components()) {
    const RenderObject* view = RenderObject::Of(*component);
    if (!view) continue;
    for (const AssetRef<Template>& reference : view->GetAssetReferences()) {
      if (reference) pack->subAssetRefs.insert(reference.Address());
    }
  }
}

// Settings take part only if they implement IGetAssetReferences; others, and null, add nothing.
void GetSubAssetRefs(ResourcePackInfo* pack, const Asset* settings) {
  const auto* holder = dynamic_cast<const IGetAssetReferences*>(settings);
  if (!pack || !holder) return;
  for (const AssetRef<Template>& reference : holder->GetAssetReferences()) {
    if (reference) pack->subAssetRefs.insert(reference.Address());
  }
}

// Used for loads that started from a pack's labels. Recording the address in internalIdToKey is
// what lets LoadResourceAssetRefs see later that a pack has brought the asset in and skip a second
// load.
template <class T>
Routine CheckOps(ResourcePackInfo* pack, std::vector<LoadOperation>* ops, int keepCount) {
  co_await CollectOps(ops, keepCount, [pack](const LoadOperation& op) {
    internalIdToKey[op.internalId] = op.key;
    FileLoaded<T>(pack, op.key, op.result);
  });
}

template <class T>
Routine LoadResourcePack(ResourcePackInfo* pack, std::string typeLabel, Progress onProgress,
                         bool getKeyOnly) {
  // The catalogue lists at once: there is no listing to wait for.
  const std::vector<const AssetEntry*> locations = Assets::WithLabels({pack->packLabel, typeLabel});
  std::vector<LoadOperation> ops;
  const size_t total = locations.size();
  size_t started = 0;
  const int maxWorkCount = kPackMaxWorkCount;
  for (const AssetEntry* location : locations) {
    // Addresses without a slash are neither loaded nor entered in the keys. They still count in
    // the total, so the fraction may stay below 1 until the final report.
    if (!Contains(location->address, "/")) continue;
    keys.insert(location->address);
    if (getKeyOnly) continue;
    if (static_cast<int>(ops.size()) > 2 * maxWorkCount) co_await CheckOps<T>(pack, &ops, maxWorkCount);
    // Both numbers grow together and only the outstanding loads shrink, so the unsigned difference
    // cannot go below zero. It is the number of loads already filed.
    Report(onProgress, Fraction(started - ops.size(), total));
    ops.push_back({.key = location->address,
                   .internalId = location->address,
                   .result = Assets::LoadAny(location->address)});
    ++started;
  }
  // Waits for every remaining load, so the pack's lists are complete when this returns. In a
  // key-only run nothing is outstanding and no frame passes.
  co_await CheckOps<T>(pack, &ops, 0);
  Report(onProgress, 1);
}

Routine LoadResourcePackKeys(ResourcePackInfo* pack, std::string typeLabel, Progress onProgress) {
  for (const AssetEntry* location : Assets::WithLabels({pack->packLabel, typeLabel})) {
    if (Contains(location->address, "/")) keys.insert(location->address);
  }
  Report(onProgress, 1);
  co_return;
}

template <class T>
Routine CheckAssetRefOps(ResourcePackInfo* pack, std::vector<LoadOperation>* ops, int keepCount) {
  // These loads are keyed by the reference's id, not by an address. The id is turned back into the
  // address before filing, so the caches use addresses as keys whichever way an asset was loaded.
  co_await CollectOps(ops, keepCount, [pack](const LoadOperation& op) {
    const std::string* key = FindValue(assetRefToId, op.key);
    FileLoaded<T>(pack, key ? *key : op.internalId, op.result);
  });
}

template <class T>
Routine LoadResourceAssetRefs(std::vector<AnyAssetRef> list, ResourcePackInfo* pack, Progress onProgress,
                              bool onlyGetKey) {
  if (onlyGetKey) {
    // What the key table knows needs no look in the catalogue.
    const std::map<std::string, std::string>* table =
        DataManager::IsLoaded() ? &DataManager::Instance().AssetGuidToId() : nullptr;
    std::vector<AnyAssetRef> needed;
    for (AnyAssetRef& reference : list) {
      const std::string* id = table ? FindValue(*table, GuidOf(reference)) : nullptr;
      // Known references go straight into assetRefToId and leave the list, so only the rest are
      // looked up below.
      if (id)
        assetRefToId[GuidOf(reference)] = *id;
      else
        needed.push_back(std::move(reference));
    }
    list = std::move(needed);
    LogInfo("needList {}", list.size());
  }
  const size_t total = list.size();
  size_t started = 0;
  const int maxWorkCount = kRefMaxWorkCount;
  // The catalogue finds a reference's location at once; the listings are still let a frame pass in batches.
  std::vector<const AssetEntry*> all;
  size_t working = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    all.push_back(Assets::Find(list[i].Address()));
    ++working;
    // The last reference uses a limit of 0, so what is left of a batch also gets its frame. With
    // 100 references a frame passes after the 41st, the 82nd and the 100th.
    const size_t limit = i + 1 == list.size() ? 0 : kRefListingLimit;
    if (working > 2 * limit) {
      do {
        working = 0;  // every listing is done by now
        if (onlyGetKey) Report(onProgress, Fraction(all.size() - working, total));
        co_await NextFrame{};
      } while (working > limit);
    }
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // A reference that the catalogue does not know gets no entry here, and the loading loop below
    // then passes over it unless an earlier call had entered it.
    if (all[i]) assetRefToId[GuidOf(list[i])] = all[i]->address;
  }
  if (onlyGetKey) co_return;
  std::vector<LoadOperation> ops;
  for (const AnyAssetRef& reference : list) {
    const std::string guid = GuidOf(reference);
    const std::string* id = FindValue(assetRefToId, guid);
    if (!id) continue;
    if (static_cast<int>(ops.size()) > kRefOpsBound) co_await CheckAssetRefOps<T>(pack, &ops, maxWorkCount);
    if (onProgress) Report(onProgress, Fraction(started - ops.size(), total));
    // A loaded pack holds the asset already.
    if (const std::string* address = FindValue(internalIdToKey, *id)) {
      // The reference is only linked to the address the pack loaded. It is not filed again, so it
      // does not appear in this pack's lists.
      assetRefToKey[guid] = *address;
      continue;
    }
    ops.push_back({.key = guid, .internalId = *id, .result = Assets::LoadAny(*id)});
    ++started;
  }
  co_await CheckAssetRefOps<T>(pack, &ops, 0);
}

template <class T>
Routine LoadResourceAssetRefs(ResourcePackInfo* pack, Progress onProgress) {
  std::set<std::string> seen;
  int pass = 0;
  while (!pack->subAssetRefs.empty()) {
    // Addresses of earlier passes are taken out first, which ends the loop when templates refer to
    // each other. If A refers to B and B back to A, the first pass loads A, the second B, and the
    // third finds an empty list and stops.
    for (const std::string& reference : seen) pack->subAssetRefs.erase(reference);
    std::vector<AnyAssetRef> list;
    for (const std::string& reference : pack->subAssetRefs) list.emplace_back(reference);
    pack->subAssetRefs.clear();
    for (const AnyAssetRef& reference : list) seen.insert(reference.Address());
    // Loading these may refer to further templates, which the next pass loads.
    co_await LoadResourceAssetRefs<T>(std::move(list), pack, pass == 0 ? onProgress : Progress(), false);
    // Only the first pass reports, because the number of later passes is not known ahead and their
    // fractions would start again from the beginning.
    if (pass == 0) Report(onProgress, 1);
    ++pass;
  }
  LogInfo("loopCount {}", pass);
  // The set was emptied pass by pass, so everything followed is put back. The pack ends up with
  // all addresses it reached, and the count logged by PreLoadResources comes from this.
  pack->subAssetRefs = std::move(seen);
}

// The template bodies stand in this source file, so other source files can link only to the kinds
// listed here. A call from elsewhere with a further kind needs its own line, and FileLoaded must
// know that kind.
template Routine LoadResourcePack<Template>(ResourcePackInfo*, std::string, Progress, bool);
template Routine LoadResourcePack<Sprite>(ResourcePackInfo*, std::string, Progress, bool);
template Routine LoadResourcePack<Sound>(ResourcePackInfo*, std::string, Progress, bool);
template Routine LoadResourcePack<Asset>(ResourcePackInfo*, std::string, Progress, bool);
template Routine CheckOps<Template>(ResourcePackInfo*, std::vector<LoadOperation>*, int);
template Routine CheckOps<Sprite>(ResourcePackInfo*, std::vector<LoadOperation>*, int);
template Routine CheckOps<Sound>(ResourcePackInfo*, std::vector<LoadOperation>*, int);
template Routine CheckOps<Asset>(ResourcePackInfo*, std::vector<LoadOperation>*, int);
template Routine LoadResourceAssetRefs<Template>(std::vector<AnyAssetRef>, ResourcePackInfo*, Progress, bool);
template Routine LoadResourceAssetRefs<Sound>(std::vector<AnyAssetRef>, ResourcePackInfo*, Progress, bool);
template Routine LoadResourceAssetRefs<Template>(ResourcePackInfo*, Progress);
template Routine CheckAssetRefOps<Template>(ResourcePackInfo*, std::vector<LoadOperation>*, int);
template Routine CheckAssetRefOps<Sound>(ResourcePackInfo*, std::vector<LoadOperation>*, int);

}  // namespace game::ResourceManager

namespace game::ResourceManager {

namespace {
template <class Ref>
void Collect(const Ref& reference, std::vector<AssetRef<Template>>& references) {
  // Unset references are dropped and the others are retyped by address. Repeated ones are kept.
  if (reference) references.emplace_back(reference.Address());
}
}  // namespace

// The templates that effects, weapons, hits and elites create during play.
std::vector<AssetRef<Template>> detail::LevelTemplateReferences() {
  std::vector<AssetRef<Template>> addresses;
  if (!DataManager::IsLoaded()) return addresses;
  const DataManager& data = DataManager::Instance();
  for (const auto& [id, effect] : data.effectNew) {
    if (!effect) continue;
    for (const EffectPrefabSetting& setting : effect->effectPrefabs) Collect(setting.prefab, addresses);
  }
  if (data.weaponTypeSetting) {
    for (const OneWeaponTypeSetting& weapon : data.weaponTypeSetting->weapons) {
      Collect(weapon.defaultBulletPrefab, addresses);
      for (const WeaponComboSetting* combo : weapon.GetFullCombos()) {
        if (!combo) continue;
        Collect(combo->chargingEffect, addresses);
        Collect(combo->chargingEffectFallback, addresses);
      }
    }
  }
  for (const auto& [damageType, actions] : data.hitEffectDict) {
    for (const auto& [action, setting] : actions) {
      if (setting) Collect(setting->asset, addresses);
    }
  }
  if (data.eliteSetting) {
    for (const auto& attack : data.eliteSetting->attackSettingList) {
      if (!attack) continue;
      Collect(attack->bullet, addresses);
      for (const AssetRef<Template>& prefab : attack->prefabs) Collect(prefab, addresses);
    }
  }
  return addresses;
}

// Only chapters look at subId: below 1 it means the chapter's own pack, from 1 on the section's
// pack. Bosses use id alone, and the remaining types use neither. Null means that there is no such
// pack.
ResourcePackInfo* GetPackInfo(ResourcePackType type, int id, int subId) {
  Packs& packs = State();
  switch (type) {
    case ResourcePackType::Boss: return FindValue(packs.ResourceBossPacksInfo, id);
    case ResourcePackType::Chapter:
      return subId < 1 ? FindValue(packs.ResourceChapterPacksInfo, id)
                       : FindValue(packs.ResourceSectionPacksInfo, std::pair(id, subId));
    default: return FindValue(packs.ResourcePacksInfo, type);
  }
}

Routine PreLoadResources(ResourcePackType type, int id, int subId, Progress onProgress, bool getKeyOnly) {
  ResourcePackInfo* pack = FindPackOrReport(type, id, subId);
  if (!pack) co_return;
  if (pack->IsLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  LogInfo("==1212 PreLoadResources {} {} {}", EnumText(type), id, subId);
  // Starts from an empty set, since the templates and settings loaded below fill it as they are
  // filed.
  pack->subAssetRefs.clear();
  int done = 0;
  const float total = static_cast<float>(pack->typesLabel.size());
  for (const std::string& label : pack->typesLabel) {
    LogInfo("==PreLoad {}", label);
    Progress step = SubProgress(onProgress, static_cast<float>(done), total);
    if (label == LabelTypeBgm || label == LabelTypeSfx)
      co_await LoadResourcePack<Sound>(pack, label, std::move(step), getKeyOnly);
    else if (label == LabelTypeSprite)
      co_await LoadResourcePack<Sprite>(pack, label, std::move(step), getKeyOnly);
    else if (label == LabelTypeGo)
      co_await LoadResourcePack<Template>(pack, label, std::move(step), getKeyOnly);
    else if (label == LabelTypeSo)
      co_await LoadResourcePack<Asset>(pack, label, std::move(step), getKeyOnly);
    else if (label == LabelTypeKey)
      co_await LoadResourcePackKeys(pack, label, std::move(step));
    ++done;
  }
  // Must come after all labels, when every reference of the pack is known. In a key-only run
  // nothing was filed, so the set is empty and this is skipped.
  if (!pack->subAssetRefs.empty()) co_await LoadResourceAssetRefs<Template>(pack, {});
  // Set after the last load, because from here on the pack counts as a holder in
  // HeldByOtherLoadedPack and a further preload returns at once.
  pack->IsLoaded = true;
  LogInfo("Loaded Count {} {} {} {} {} {}", EnumText(type), id, pack->loadedGOs.size(),
          pack->loadedAudios.size(), pack->loadedSprites.size(), pack->subAssetRefs.size());
  Report(onProgress, 1);
}

Routine PreLoadResources(ResourcePackType type, Progress onProgress, bool getKeyOnly) {
  return PreLoadResources(type, 0, 0, std::move(onProgress), getKeyOnly);
}

void UnloadResources(ResourcePackType type, int id, int subId) {
  ResourcePackInfo* pack = FindPackOrReport(type, id, subId);
  if (!pack || !pack->IsLoaded) return;
  LogInfo("==1212 UnloadResources {} {} {}", EnumText(type), id, subId);
  // Goes through the pack's keys and passes over those that are no longer cached. The freeing step
  // differs by kind: sounds leave the sound device, sprites give up their texture, and templates
  // and settings only leave the cache.
  const auto release = [pack](const std::vector<std::string>& keysOfPack, auto& cache, auto freeHeld) {
    for (const std::string& key : keysOfPack) {
      const auto found = cache.find(key);
      if (found == cache.end()) continue;
      if (!HeldByOtherLoadedPack(pack, key)) freeHeld(found->second);
      cache.erase(found);
    }
  };
  release(pack->loadedAudios, resAudioClip, [](const Sound* sound) { ReleaseSound(sound); });
  release(pack->loadedSprites, resSprite, [](const Sprite* sprite) {
    if (sprite) sprite->ReleaseTexture();
  });
  release(pack->loadedGOs, resSceneObject, [](const Template*) {});
  release(pack->loadedSOs, resSettingsAsset, [](const Asset*) {});
  // Has to be last: the release steps above read the lists that this clears.
  pack->ClearLoaded();
}

Routine PrePreLoad(Progress) {
  Packs& packs = State();
  if (packs.isPrePreLoaded) co_return;
  // Enters the pack's addresses in the key set without loading the assets. The flag below makes
  // later calls return at once.
  co_await PreLoadResources(ResourcePackType::Pre, Progress(), /*getKeyOnly=*/true);
  packs.isPrePreLoaded = true;
}

Routine PreLoadResourcesForMenu(Progress onProgress) {
  Packs& packs = State();
  if (packs.isMenuLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  UnloadPreviousLevelResources(0);
  // Set once the level's packs are gone, so that a later unload finds no level to drop and the
  // next level, even the same one, goes through its full preload.
  packs.lastLoadedLevel = 0;
  co_await PreLoadResourcesOtherAssetRefs(SubProgress(onProgress, 0, 3));
  co_await PreLoadResources(ResourcePackType::Common, 0, 0, SubProgress(onProgress, 1, 3));
  co_await PreLoadResources(ResourcePackType::Menu, 0, 0, SubProgress(onProgress, 2, 3));
  packs.isMenuLoaded = true;
}

void UnloadResourcesForMenu(const Progress& onProgress) {
  Packs& packs = State();
  if (packs.isMenuLoaded) {
    // Only the Menu pack goes. The Common pack, which the menu loaded as well, stays for the level
    // that follows.
    UnloadResources(ResourcePackType::Menu);
    Report(onProgress, 1);
    packs.isMenuLoaded = false;
    Assets::UnloadUnused();
  } else {
    Report(onProgress, 1);
  }
}

Routine PreLoadResourcesForDung(int levelId, Progress onProgress, bool isGuidance) {
  Packs& packs = State();
  if (packs.isMenuLoaded) UnloadResourcesForMenu();
  const LevelMetaSetting* row = LevelRow(levelId);
  // Returning to the same level with the same guidance keeps everything that is loaded. This has
  // to be checked before the unload below.
  if (levelId == packs.lastLoadedLevel && isGuidance == packs.lastLoadedGuidance) {
    Report(onProgress, 1);
    co_return;
  }
  UnloadPreviousLevelResources(levelId);
  co_await PreLoadResourcesDungOtherAssetRefs(SubProgress(onProgress, 0, 10));
  co_await PreLoadResources(ResourcePackType::Common, 0, 0, SubProgress(onProgress, 1, 10));
  // Half of the whole: (5p + 2) / 10.
  co_await PreLoadResources(ResourcePackType::Dung, 0, 0, SubProgress(onProgress, 0.4f, 2));
  if (row)
    co_await PreLoadLevelPacks(row, isGuidance, onProgress);
  else
    co_await PreLoadEveryChapter(onProgress);
  // Recorded only after all packs are in. UnloadPreviousLevelResources reads both values, so
  // setting them earlier would lose the level that has to be dropped.
  packs.lastLoadedLevel = levelId;
  packs.lastLoadedGuidance = isGuidance;
}

void UnloadPreviousLevelResources(int toLevelId) {
  Packs& packs = State();
  if (packs.lastLoadedLevel < 1) return;
  const LevelMetaSetting* to = LevelRow(toLevelId);
  // The row is looked up again by id. With a row only the packs not shared with the next level go;
  // without one every chapter's packs go, as they had all been loaded.
  if (const LevelMetaSetting* last = LevelRow(packs.lastLoadedLevel))
    UnloadLevelPacks(*last, to);
  else
    UnloadEveryChapter();
  // The guidance pack goes whatever level comes next, and PreLoadLevelPacks loads it again if that
  // level needs it. If it was never loaded, the call does nothing.
  if (packs.lastLoadedGuidance) UnloadResources(ResourcePackType::Chapter, 0, 0);
  Assets::UnloadUnused();
}

Routine PreLoadResourcesOtherAssetRefs(Progress onProgress) {
  LogInfo("==PreLoadResourcesOtherAssetRefs {}", Clock::Time());
  ResourcePackInfo& pack = State().packOther;
  if (pack.IsLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  std::vector<AnyAssetRef> sounds = MenuSounds();
  LogSoundCounts(sounds);
  // The sounds are listed in packOther, which has no labels and is not reached through
  // GetPackInfo. Progress runs from 0.1 to 1 here, so a half-done load reports 0.55.
  co_await LoadResourceAssetRefs<Sound>(std::move(sounds), &pack, AfterFirstTenth(onProgress), false);
  Report(onProgress, 1);
  pack.IsLoaded = true;
}

Routine PreLoadResourcesDungOtherAssetRefs(Progress onProgress) {
  LogInfo("==PreLoadResourcesDungOtherAssetRefs {}", Clock::Time());
  ResourcePackInfo& pack = State().packDungOther;
  if (pack.IsLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  Report(onProgress, 0.1f);
  std::vector<AnyAssetRef> sounds = LevelSounds();
  LogSoundCounts(sounds);
  co_await LoadResourceAssetRefs<Sound>(std::move(sounds), &pack, AfterFirstTenth(onProgress), false);
  Report(onProgress, 1);
  // Only the templates' ids are found: the templates themselves come with the level packs.
  std::vector<AnyAssetRef> templates;
  for (const AssetRef<Template>& reference : detail::LevelTemplateReferences())
    templates.push_back(reference);
  LogInfo("assetsSet {}", templates.size());
  // With onlyGetKey set, the call fills assetRefToId and returns before any load starts, so the
  // pack's lists hold sounds only.
  co_await LoadResourceAssetRefs<Template>(std::move(templates), &pack, {}, /*onlyGetKey=*/true);
  Report(onProgress, 1);
  pack.IsLoaded = true;
}

// Gives the smaller of the clip count and MemoryLowLoadClipMax when memory is low, and the clip
// count otherwise.
int AudioClipsOnNeedLimit(int clipCount, bool isSystemRamLow) {
  return isSystemRamLow && clipCount >= MemoryLowLoadClipMax ? MemoryLowLoadClipMax : clipCount;
}

// The group must outlive the routine, which writes to it after waiting. With six clips, one of
// them loaded and enough memory, it loads those at index 1 to 5 and sets the count to 6.
Routine LoadAudioClipsOnNeed(const SoundGroup* group, bool isSystemRamLow) {
  const int limit = AudioClipsOnNeedLimit(static_cast<int>(group->clips.size()), isSystemRamLow);
  if (group->loadedCount >= limit || group->isLoading) co_return;
  std::vector<AnyAssetRef> list = LargeListPool<AnyAssetRef>::Get(static_cast<size_t>(limit));
  for (int i = std::max(group->loadedCount, 0); i < limit; ++i) list.push_back(group->clips[i]);
  // Set before the first wait, so that a second request for the same group during the load returns
  // at once instead of loading the clips twice.
  group->isLoading = true;
  // The list is passed as a copy, so this one keeps its storage and can go back to the pool
  // afterwards.
  co_await LoadResourceAssetRefs<Sound>(list, &State().packAudios, {}, false);
  group->isLoading = false;
  group->loadedCount = limit;
  LargeListPool<AnyAssetRef>::Release(std::move(list));
}

void UnLoadAudioClipsVariants(const SoundGroup& group) {
  // Starts at 1 because the first clip stays loaded. That agrees with the count of 1 set below,
  // from which LoadAudioClipsOnNeed loads the variants again.
  for (size_t i = 1; i < group.clips.size(); ++i) {
    const std::string guid = GuidOf(group.clips[i]);
    std::string* value = FindValue(assetRefToId, guid);
    if (!value) continue;
    // Brings the table to the key under which a pack filed the sound, so that the cache is
    // searched under the right name.
    if (const std::string* address = FindValue(internalIdToKey, *value)) *value = *address;
    if (const auto found = resAudioClip.find(*value); found != resAudioClip.end()) {
      ReleaseSound(found->second);
      resAudioClip.erase(found);
    }
  }
  group.loadedCount = 1;
  group.isLoading = false;
}

// An empty value gives the lookups back to the DataManager. A table set here outlasts a stop of
// the game, as ForgetPacks carries it over.
void SetLevelTable(std::optional<LevelTable> table) { State().levelTable = std::move(table); }

KeyMap<std::string> EditorLoadResourcesDungOtherAssetRefs() {
  LogInfo("==EditorLoadResourcesDungOtherAssetRefs {}", Clock::Time());
  KeyMap<std::string> dict;
  std::vector<const AnyAssetRef*> sounds;
  if (DataManager::IsLoaded() && DataManager::Instance().audiosSetting) {
    const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
    for (const SoundGroup& group : audios.sounds) {
      for (const AssetRef<Sound>& clip : group.clips) sounds.push_back(&clip);
      // Every clip of the group is listed here, not only the first, so the group counts as
      // complete and LoadAudioClipsOnNeed has nothing left to do.
      group.loadedCount = static_cast<int>(group.clips.size());
    }
    for (const MusicSetting& music : audios.music) {
      sounds.push_back(&music.clip);
      if (music.fadeInClip) sounds.push_back(&music.fadeInClip);
    }
  }
  std::set<std::string> guids;
  for (const AnyAssetRef* sound : sounds) guids.insert(Assets::IdOf(sound->Address()));
  LogInfo("assetsAudio {} {}", sounds.size(), guids.size());
  EditorLoadResourceAssetRefs(sounds, dict);
  // The list below holds pointers into this vector, so it must stay alive and unchanged until the
  // last call is done.
  const std::vector<AssetRef<Template>> templates = detail::LevelTemplateReferences();
  std::vector<const AnyAssetRef*> templateList;
  for (const AssetRef<Template>& reference : templates) templateList.push_back(&reference);
  EditorLoadResourceAssetRefs(templateList, dict);
  return dict;
}

}  // namespace game::ResourceManager
