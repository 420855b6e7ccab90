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
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audios_setting.h"

namespace game {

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
// first use of an asset. The catalogue keeps what it has loaded, so letting go of a pack only forgets it.
namespace game::ResourceManager {
namespace {

constexpr std::string_view LabelTypeGo = "L_GO";
constexpr std::string_view LabelTypeSprite = "L_Sprite";
constexpr std::string_view LabelTypeBgm = "L_Bgm";
constexpr std::string_view LabelTypeSfx = "L_Sfx";
constexpr std::string_view LabelTypeSo = "L_SO";
constexpr std::string_view LabelTypeKey = "L_Key";
// Loads that may begin before a frame is let pass: more for a pack's own listing than for what its assets and
// the sound settings refer to, whose lookups cost more each.
constexpr int kListedLoadsPerFrame = 100;
constexpr int kReferenceLoadsPerFrame = 40;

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
  int lastLoadedLevel = -1;  // 0 after the menu
  bool lastLoadedGuidance = false;
  std::optional<LevelTable> levelTable;
};

ResourcePackInfo Pack(std::string label, std::vector<std::string> types = {}) {
  return {.packLabel = std::move(label), .typesLabel = std::move(types)};
}

Packs::Packs() {
  const std::string go(LabelTypeGo), so(LabelTypeSo), bgm(LabelTypeBgm), sprite(LabelTypeSprite);
  ResourcePacksInfo.emplace(ResourcePackType::Pre, Pack("L_Pre", {go, so}));
  ResourcePacksInfo.emplace(ResourcePackType::Menu, Pack("L_Menu", {sprite}));
  ResourcePacksInfo.emplace(ResourcePackType::Common, Pack("L_Common", {sprite}));
  ResourcePacksInfo.emplace(ResourcePackType::Dung, Pack("L_Dung", {go}));
  ResourcePacksInfo.emplace(ResourcePackType::NonBoss, Pack("L_NonBoss"));
  ResourceChapterPacksInfo.emplace(0, Pack("L_C0", {go, so}));
  for (int chapter = 1; chapter <= 4; ++chapter) {
    ResourceChapterPacksInfo.emplace(chapter, Pack(fmt::format("L_C{}", chapter), {go, bgm, so}));
    ResourceBossPacksInfo.emplace(chapter, Pack(fmt::format("L_Boss{}", chapter), {go, bgm, so}));
  }
  // The first chapter's sections have no packs of their own: what they hold loads when it is first used.
  for (const auto [chapter, count] : {std::pair(2, 3), std::pair(3, 3), std::pair(4, 7)}) {
    for (int section = 1; section <= count; ++section) {
      ResourceSectionPacksInfo.emplace(std::pair(chapter, section),
                                       Pack(fmt::format("L_C{}S{}", chapter, section), {go, so}));
    }
  }
}

// The packs and the lookups' caches point into the engine's catalogue, which a stopped game closes: the
// next start in the same process lists and loads its packs anew. A level table a test gave stays.
void ForgetPacks(Packs& packs) {
  Packs fresh;
  fresh.levelTable = std::move(packs.levelTable);
  packs = std::move(fresh);
  detail::ForgetLoaded();
}

Packs& State() {
  static Packs packs;
  static const bool kForgetsOnStop =
      (engine::Application::OnStopped().Subscribe([] { ForgetPacks(packs); }), true);
  (void)kForgetsOnStop;
  return packs;
}

const LevelMetaSetting* LevelRow(int levelId) {
  const Packs& packs = State();
  if (packs.levelTable) return packs.levelTable->find ? packs.levelTable->find(levelId) : nullptr;
  return DataManager::Instance().GetLevelMetaSettingById(levelId);
}

int MaxChapter() {
  const Packs& packs = State();
  return packs.levelTable ? packs.levelTable->maxChapter : DataManager::Instance().DataMaxChapter;
}

bool IsBoss(const LevelMetaSetting* row) { return row && row->isBoss != 0; }

void Report(const Progress& progress, float value) {
  if (progress) progress(value);
}

// Passes a step's progress on to the whole sequence's.
Progress Share(const Progress& outer, float start, float length) {
  if (!outer) return {};
  return [outer, start, length](float p) { outer(start + p * length); };
}

ResourcePackInfo* FindPackOrReport(ResourcePackType type, int id, int subId) {
  ResourcePackInfo* pack = GetPackInfo(type, id, subId);
  if (!pack) {
    const std::string message = FormatText("Cant find Res Pack {0} {1} {2}", EnumText(type), id, subId);
    if (subId != 0)
      LogWarning("{}", message);
    else
      LogError("{}", message);
  }
  return pack;
}

// The templates that an asset needs besides itself.
void CollectReferences(const Asset* asset, std::set<std::string>& references) {
  const auto add = [&](const IGetAssetReferences& holder) {
    for (const AssetRef<Template>& reference : holder.GetAssetReferences()) {
      if (reference) references.insert(reference.Address());
    }
  };
  if (const auto* prefab = dynamic_cast<const Template*>(asset)) {
    for (const auto& component : prefab->Root().Components()) {
      if (const auto* holder = dynamic_cast<const IGetAssetReferences*>(component.get())) add(*holder);
    }
  } else if (const auto* holder = dynamic_cast<const IGetAssetReferences*>(asset)) {
    add(*holder);
  }
}

// Which of a pack's lists a loaded asset goes in.
enum class PackList { GOs, Audios, Sprites, SOs };

std::vector<std::string>& ListOf(ResourcePackInfo& pack, PackList kind) {
  switch (kind) {
    case PackList::GOs: return pack.loadedGOs;
    case PackList::Audios: return pack.loadedAudios;
    case PackList::Sprites: return pack.loadedSprites;
    case PackList::SOs: return pack.loadedSOs;
  }
  return pack.loadedSOs;
}

PackList ListForLabel(std::string_view label) {
  if (label == LabelTypeGo) return PackList::GOs;
  if (label == LabelTypeSprite) return PackList::Sprites;
  if (label == LabelTypeBgm || label == LabelTypeSfx) return PackList::Audios;
  return PackList::SOs;
}

bool Lists(const ResourcePackInfo& pack, const std::string& address) {
  for (const auto* list : {&pack.loadedGOs, &pack.loadedAudios, &pack.loadedSprites, &pack.loadedSOs}) {
    if (std::ranges::find(*list, address) != list->end()) return true;
  }
  return false;
}

// Whether a pack that is loaded holds the asset already, so that another need not load it again.
bool HeldByLoadedPack(const std::string& address) {
  const Packs& packs = State();
  const auto holds = [&](const ResourcePackInfo& pack) { return pack.IsLoaded && Lists(pack, address); };
  for (const auto* table : {&packs.ResourceChapterPacksInfo, &packs.ResourceBossPacksInfo}) {
    for (const auto& [id, pack] : *table)
      if (holds(pack)) return true;
  }
  for (const auto& [type, pack] : packs.ResourcePacksInfo)
    if (holds(pack)) return true;
  for (const auto& [id, pack] : packs.ResourceSectionPacksInfo)
    if (holds(pack)) return true;
  return holds(packs.packOther) || holds(packs.packDungOther) || holds(packs.packAudios);
}

// Puts a loaded asset in the cache of its kind. One listed under a pack's label is known by its catalogue id,
// one met through a reference by the reference's id.
void Remember(Asset* asset, const std::string& address, bool byLabel) {
  if (!asset) return;
  if (auto* prefab = dynamic_cast<Template*>(asset))
    resSceneObject[address] = prefab;
  else if (auto* sprite = dynamic_cast<Sprite*>(asset))
    resSprite[address] = sprite;
  else if (auto* sound = dynamic_cast<Sound*>(asset))
    resAudioClip[address] = sound;
  else if (!dynamic_cast<TextAsset*>(asset) && !dynamic_cast<VideoClip*>(asset))
    resSettingsAsset[address] = asset;
  if (byLabel)
    internalIdToKey[address] = address;
  else
    assetRefToId[Assets::IdOf(address)] = address;
}

bool HeldByLoadedPack(const std::string& address);

// Packs share assets: one stays in its cache while another loaded pack still holds it.
void Forget(const ResourcePackInfo& pack) {
  const auto forget = [](const std::vector<std::string>& addresses, auto& cache) {
    for (const std::string& address : addresses) {
      if (!HeldByLoadedPack(address)) cache.erase(address);
    }
  };
  forget(pack.loadedGOs, resSceneObject);
  forget(pack.loadedSprites, resSprite);
  forget(pack.loadedAudios, resAudioClip);
  forget(pack.loadedSOs, resSettingsAsset);
}

// Loads the assets into the pack's list of that kind, and the templates that they refer to, each once, into
// its list of templates; a template that a loaded pack holds already is not loaded again. `perFrame` bounds
// the given assets; what they refer to is bounded as references are. Answers how many rounds of references
// there were, when asked.
Routine LoadAddresses(ResourcePackInfo* pack, std::vector<std::string> addresses, PackList kind,
                      Progress onProgress, int perFrame, int* referenceRounds = nullptr,
                      bool areReferences = false) {
  std::set<std::string> seen;
  std::vector<int> rounds(addresses.size(), 0);
  int deepest = 0;
  int sinceFrame = 0;
  const size_t given = addresses.size();
  const float total = static_cast<float>(std::max<size_t>(given, 1));
  for (size_t next = 0; next < addresses.size(); ++next) {
    const std::string address = addresses[next];
    if (!seen.insert(address).second) continue;
    const bool isGiven = next < given;
    if (!isGiven && HeldByLoadedPack(address)) continue;
    if (sinceFrame >= (isGiven ? perFrame : kReferenceLoadsPerFrame)) {
      Report(onProgress, std::min(1.f, static_cast<float>(next) / total));
      co_await NextFrame{};
      sinceFrame = 0;
    }
    ++sinceFrame;
    Asset* asset = Assets::LoadAny(address);
    // A sound in a pack is ready to be heard: its samples are read now, behind the loading screen.
    if (const auto* sound = dynamic_cast<const Sound*>(asset)) Audio::Load(*sound);
    Remember(asset, address, /*byLabel=*/isGiven && !areReferences);
    // A failed load is listed all the same, under its address.
    ListOf(*pack, isGiven ? kind : PackList::GOs).push_back(address);
    std::set<std::string> references;
    CollectReferences(asset, references);
    deepest = std::max(deepest, rounds[next]);
    for (const std::string& reference : references) {
      pack->subAssetRefs.insert(reference);
      if (seen.contains(reference)) continue;
      addresses.push_back(reference);
      rounds.push_back(rounds[next] + 1);
    }
  }
  if (referenceRounds) *referenceRounds = deepest;
  Report(onProgress, 1);
}

Routine LoadPack(ResourcePackType type, int id, int subId, Progress onProgress, bool getKeyOnly) {
  ResourcePackInfo* pack = FindPackOrReport(type, id, subId);
  if (!pack) co_return;
  if (pack->IsLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  LogInfo("==1212 PreLoadResources {} {} {}", EnumText(type), id, subId);
  pack->subAssetRefs.clear();
  const float total = static_cast<float>(pack->typesLabel.size());
  int referenceRounds = 0;
  for (size_t done = 0; done < pack->typesLabel.size(); ++done) {
    const std::string& label = pack->typesLabel[done];
    LogInfo("==PreLoad {}", label);
    std::vector<std::string> addresses;
    for (const AssetEntry* entry : Assets::WithLabels({pack->packLabel, label})) {
      if (!Contains(entry->address, "/")) continue;
      addresses.push_back(entry->address);
      keys.insert(entry->address);
    }
    // Listing alone is enough for assets that load on first use anyway.
    if (getKeyOnly || label == LabelTypeKey) continue;
    int rounds = 0;
    co_await LoadAddresses(pack, std::move(addresses), ListForLabel(label),
                           Share(onProgress, done / total, 1 / total), kListedLoadsPerFrame, &rounds);
    referenceRounds = std::max(referenceRounds, rounds);
  }
  if (!pack->subAssetRefs.empty()) LogInfo("loopCount {}", referenceRounds);
  pack->IsLoaded = true;
  LogInfo("Loaded Count {} {} {} {} {} {}", EnumText(type), id, pack->loadedGOs.size(),
          pack->loadedAudios.size(), pack->loadedSprites.size(), pack->subAssetRefs.size());
  Report(onProgress, 1);
}

bool IsForUI(AudioUseType use) { return static_cast<int>(use) >= 400 && static_cast<int>(use) < 500; }

template <class Ref>
void AddRef(const Ref& reference, std::vector<std::string>& addresses) {
  if (reference) addresses.push_back(reference.Address());
}

std::vector<std::string> MenuSounds() {
  std::vector<std::string> addresses;
  if (!DataManager::IsLoaded() || !DataManager::Instance().audiosSetting) return addresses;
  const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
  for (const SoundGroup& group : audios.sounds) {
    if (!IsForUI(group.useType) || group.clips.empty()) continue;
    AddRef(group.clips.front(), addresses);
    group.loadedCount = std::max(group.loadedCount, 1);
  }
  for (const MusicSetting& music : audios.music) {
    if (music.useType == AudioUseType::BgmMenuStart || music.useType == AudioUseType::BgmMenuCharacter)
      AddRef(music.clip, addresses);
  }
  return addresses;
}

std::vector<std::string> LevelSounds() {
  std::vector<std::string> addresses;
  if (!DataManager::IsLoaded() || !DataManager::Instance().audiosSetting) return addresses;
  const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
  for (const SoundGroup& group : audios.sounds) {
    if (IsForUI(group.useType) || group.clips.empty()) continue;
    AddRef(group.clips.front(), addresses);
    group.loadedCount = std::max(group.loadedCount, 1);
  }
  for (const MusicSetting& music : audios.music) {
    AddRef(music.clip, addresses);
    AddRef(music.fadeInClip, addresses);
  }
  return addresses;
}

std::vector<std::string> LevelTemplates() {
  std::vector<std::string> addresses;
  for (const AssetRef<Template>& reference : detail::LevelTemplateReferences())
    addresses.push_back(reference.Address());
  return addresses;
}

// What the pack's assets hold on the card and in the sound device goes: sounds give their samples back and
// sprites their atlases, which are read again should one of them be used later. The assets themselves last
// as long as the program, as plain pointers to them may be kept.
void ReleaseHeldData(const ResourcePackInfo& pack) {
  for (const std::string& address : pack.loadedAudios) {
    if (const auto* sound = dynamic_cast<const Sound*>(Assets::IfLoaded(address))) Audio::Release(*sound);
  }
  for (const std::string& address : pack.loadedSprites) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(Assets::IfLoaded(address))) sprite->ReleaseTexture();
  }
}

// Only the references' ids are mapped: the templates themselves come with the level packs.
void MapAddresses(const std::vector<std::string>& addresses) {
  int missing = 0;
  for (const std::string& address : addresses) {
    if (!Assets::Exists(address)) {
      ++missing;
      continue;
    }
    assetRefToId[Assets::IdOf(address)] = address;
  }
  LogInfo("needList {}", missing);
}

// Answers whether the pack was loaded, which is then all there is to report.
bool ReportIfLoaded(const ResourcePackInfo& pack, const Progress& onProgress) {
  if (pack.IsLoaded) Report(onProgress, 1);
  return pack.IsLoaded;
}

Routine LoadSounds(ResourcePackInfo* pack, std::vector<std::string> sounds, Progress onProgress) {
  LogInfo("assetsAudio {} {}", sounds.size(), std::set(sounds.begin(), sounds.end()).size());
  co_await LoadAddresses(pack, std::move(sounds), PackList::Audios, Share(onProgress, 0.1f, 0.9f),
                         kReferenceLoadsPerFrame, nullptr, /*areReferences=*/true);
  Report(onProgress, 1);
}

Routine PreLoadResourcesOtherAssetRefs(Progress onProgress) {
  LogInfo("==PreLoadResourcesOtherAssetRefs {}", Clock::Time());
  ResourcePackInfo& pack = State().packOther;
  if (ReportIfLoaded(pack, onProgress)) co_return;
  co_await LoadSounds(&pack, MenuSounds(), onProgress);
  pack.IsLoaded = true;
}

Routine PreLoadResourcesDungOtherAssetRefs(Progress onProgress) {
  LogInfo("==PreLoadResourcesDungOtherAssetRefs {}", Clock::Time());
  ResourcePackInfo& pack = State().packDungOther;
  if (ReportIfLoaded(pack, onProgress)) co_return;
  Report(onProgress, 0.1f);
  co_await LoadSounds(&pack, LevelSounds(), onProgress);
  // The templates themselves come with the level packs or on first use: here their addresses are only
  // looked up, so that a missing one shows before play.
  const std::vector<std::string> templates = LevelTemplates();
  LogInfo("assetsSet {}", templates.size());
  MapAddresses(templates);
  Report(onProgress, 1);
  pack.IsLoaded = true;
}

// A level that the level table lacks may stand in any chapter: every chapter's packs are loaded for it.
Routine PreLoadEveryChapter(Progress onProgress) {
  constexpr float kSteps = 5;
  float start = 3;
  const float step = 2 / static_cast<float>(2 * MaxChapter() + 1);
  co_await PreLoadResources(ResourcePackType::NonBoss, 0, 0, Share(onProgress, start / kSteps, 1 / kSteps));
  start += step;
  for (int chapter = 1; chapter <= MaxChapter(); ++chapter) {
    co_await PreLoadResources(ResourcePackType::Chapter, chapter, 0,
                              Share(onProgress, start / kSteps, 1 / kSteps));
    start += step;
    co_await PreLoadResources(ResourcePackType::Boss, chapter, 0,
                              Share(onProgress, start / kSteps, 1 / kSteps));
    start += step;
  }
}

Routine PreLoadLevelPacks(const LevelMetaSetting* row, bool isGuidance, Progress onProgress) {
  const auto tenth = [&](float start) { return Share(onProgress, start / 10, 0.1f); };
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

void UnloadEveryChapter() {
  UnloadResources(ResourcePackType::NonBoss);
  for (int chapter = 1; chapter <= MaxChapter(); ++chapter) {
    UnloadResources(ResourcePackType::Chapter, chapter);
    UnloadResources(ResourcePackType::Boss, chapter);
  }
}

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
      UnloadResources(ResourcePackType::Chapter, last.chapter, section);
      const LevelMetaSetting* below = LevelRow(DataManager::GetLevelId(last.chapter, section));
      if (!IsBoss(below)) break;
    }
    return;
  }
  if (last.section == toSection) return;
  if (IsBoss(to) && to->section == last.section + 1) return;
  UnloadResources(ResourcePackType::Chapter, last.chapter, last.section);
}

}  // namespace

namespace {
template <class Ref>
void Collect(const Ref& reference, std::vector<AssetRef<Template>>& references) {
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

Routine PreLoadResources(ResourcePackType type, int id, int subId, Progress onProgress) {
  return LoadPack(type, id, subId, std::move(onProgress), /*getKeyOnly=*/false);
}

void UnloadResources(ResourcePackType type, int id, int subId) {
  ResourcePackInfo* pack = FindPackOrReport(type, id, subId);
  if (!pack || !pack->IsLoaded) return;
  LogInfo("==1212 UnloadResources {} {} {}", EnumText(type), id, subId);
  ReleaseHeldData(*pack);
  const ResourcePackInfo unloaded = *pack;
  pack->ClearLoaded();
  Forget(unloaded);
}

Routine PrePreLoad(Progress) {
  Packs& packs = State();
  if (packs.isPrePreLoaded) co_return;
  co_await LoadPack(ResourcePackType::Pre, 0, 0, {}, /*getKeyOnly=*/true);
  packs.isPrePreLoaded = true;
}

Routine PreLoadResourcesForMenu(Progress onProgress) {
  Packs& packs = State();
  if (packs.isMenuLoaded) {
    Report(onProgress, 1);
    co_return;
  }
  UnloadPreviousLevelResources(0);
  packs.lastLoadedLevel = 0;
  const auto third = [&](float start) { return Share(onProgress, start / 3, 1 / 3.f); };
  co_await PreLoadResourcesOtherAssetRefs(third(0));
  co_await PreLoadResources(ResourcePackType::Common, 0, 0, third(1));
  co_await PreLoadResources(ResourcePackType::Menu, 0, 0, third(2));
  packs.isMenuLoaded = true;
}

void UnloadResourcesForMenu(const Progress& onProgress) {
  Packs& packs = State();
  if (std::exchange(packs.isMenuLoaded, false)) {
    UnloadResources(ResourcePackType::Menu);
    Assets::UnloadUnused();
  }
  Report(onProgress, 1);
}

Routine PreLoadResourcesForDung(int levelId, Progress onProgress, bool isGuidance) {
  Packs& packs = State();
  if (packs.isMenuLoaded) UnloadResourcesForMenu();
  const LevelMetaSetting* row = LevelRow(levelId);
  if (levelId == packs.lastLoadedLevel && isGuidance == packs.lastLoadedGuidance) {
    Report(onProgress, 1);
    co_return;
  }
  UnloadPreviousLevelResources(levelId);
  co_await PreLoadResourcesDungOtherAssetRefs(Share(onProgress, 0, 0.1f));
  co_await PreLoadResources(ResourcePackType::Common, 0, 0, Share(onProgress, 0.1f, 0.1f));
  co_await PreLoadResources(ResourcePackType::Dung, 0, 0, Share(onProgress, 0.2f, 0.5f));
  if (row)
    co_await PreLoadLevelPacks(row, isGuidance, onProgress);
  else
    co_await PreLoadEveryChapter(onProgress);
  packs.lastLoadedLevel = levelId;
  packs.lastLoadedGuidance = isGuidance;
}

void UnloadPreviousLevelResources(int toLevelId) {
  Packs& packs = State();
  if (packs.lastLoadedLevel < 1) return;
  const LevelMetaSetting* to = LevelRow(toLevelId);
  // A level without a row had every chapter's packs loaded for it.
  if (const LevelMetaSetting* last = LevelRow(packs.lastLoadedLevel))
    UnloadLevelPacks(*last, to);
  else
    UnloadEveryChapter();
  if (packs.lastLoadedGuidance) UnloadResources(ResourcePackType::Chapter, 0, 0);
  Assets::UnloadUnused();
}

int AudioClipsOnNeedLimit(int clipCount, bool isSystemRamLow) {
  return isSystemRamLow && clipCount >= MemoryLowLoadClipMax ? MemoryLowLoadClipMax : clipCount;
}

void LoadAudioClipsOnNeed(const SoundGroup& group, bool isSystemRamLow) {
  const int limit = AudioClipsOnNeedLimit(static_cast<int>(group.clips.size()), isSystemRamLow);
  if (group.loadedCount >= limit || group.isLoading) return;
  group.isLoading = true;
  std::vector<std::string>& heard = State().packAudios.loadedAudios;
  for (int i = std::max(group.loadedCount, 0); i < limit; ++i) {
    const Sound* clip = group.clips[i].Get();
    if (!clip) continue;
    Audio::Load(*clip);
    const std::string& address = group.clips[i].Address();
    resAudioClip[address] = const_cast<Sound*>(clip);
    if (std::ranges::find(heard, address) == heard.end()) heard.push_back(address);
  }
  group.isLoading = false;
  group.loadedCount = limit;
}

void UnLoadAudioClipsVariants(const SoundGroup& group) {
  std::vector<std::string>& heard = State().packAudios.loadedAudios;
  for (int i = 1; i < std::min(group.loadedCount, static_cast<int>(group.clips.size())); ++i) {
    if (const Sound* clip = group.clips[i].Get()) Audio::Release(*clip);
    std::erase(heard, group.clips[i].Address());
    resAudioClip.erase(group.clips[i].Address());
  }
  // The first clip stays, or is read again when the group is next heard.
  group.loadedCount = 1;
  group.isLoading = false;
}

void SetLevelTable(std::optional<LevelTable> table) { State().levelTable = std::move(table); }

KeyMap<std::string> EditorLoadResourcesDungOtherAssetRefs() {
  LogInfo("==EditorLoadResourcesDungOtherAssetRefs {}", Clock::Time());
  KeyMap<std::string> dict;
  std::vector<const AnyAssetRef*> sounds;
  if (DataManager::IsLoaded() && DataManager::Instance().audiosSetting) {
    const AudiosSetting& audios = *DataManager::Instance().audiosSetting;
    for (const SoundGroup& group : audios.sounds) {
      for (const AssetRef<Sound>& clip : group.clips) sounds.push_back(&clip);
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
  const std::vector<AssetRef<Template>> templates = detail::LevelTemplateReferences();
  std::vector<const AnyAssetRef*> templateList;
  for (const AssetRef<Template>& reference : templates) templateList.push_back(&reference);
  EditorLoadResourceAssetRefs(templateList, dict);
  return dict;
}

}  // namespace game::ResourceManager
