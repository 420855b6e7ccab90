#include "game/foundation/resources/resource_manager.h"

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/template.h"
#include "engine/video/video_clip.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/types/language.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/audio/audios_setting.h"
#include "game/ui/subtitles/subtitle.h"
#include "game/world/entity/prefab_info.h"
#include "support/engine_test.h"

namespace game {
namespace {

namespace RM = ResourceManager;
using enum ResourcePackType;

class AssetPacks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const auto [chapter, section, isBoss] : {std::tuple(2, 1, 0), {2, 2, 0}, {2, 3, 1}, {3, 1, 0}}) {
      rows[chapter * 100 + section] = {
          .id = chapter * 100 + section, .chapter = chapter, .section = section, .isBoss = isBoss};
    }
    RM::SetLevelTable(RM::LevelTable{
        .find = [this](int id) { return static_cast<const LevelMetaSetting*>(FindValue(rows, id)); },
        .maxChapter = 2});
    // The packs with real content count as loaded, so that the tests load nothing of it.
    for (const auto [type, id, subId] :
         {std::tuple(Common, 0, 0), {Dung, 0, 0}, {Chapter, 1, 0}, {Chapter, 2, 0}, {Chapter, 3, 0}})
      RM::GetPackInfo(type, id, subId)->IsLoaded = true;
  }
  void TearDown() override {
    RM::SetLevelTable(std::nullopt);
    EngineTest::TearDown();
  }

  static void Run(Routine routine) {
    while (routine.Step()) {
    }
  }
  static bool IsLoaded(ResourcePackType type, int id = 0, int subId = 0) {
    return RM::GetPackInfo(type, id, subId)->IsLoaded;
  }

  std::map<int, LevelMetaSetting> rows;
};

TEST_F(AssetPacks, KeysFollowTheKindsFolders) {
  EXPECT_EQ(RM::GetSpriteKeyForPath(ResType::Icon, "Coin"), "Sprites/Icons/Coin.png");
  EXPECT_EQ(RM::GetSpriteKeyForPath(ResType::Icon, "Runes", "1_2"), "Sprites/Icons/Runes.png[1_2]");
  EXPECT_EQ(RM::GetPrefabKeyForPath(ResType::Root, "Bullet/Arrow"), "Bullet/Arrow.prefab");
  EXPECT_EQ(RM::GetSoKeyForPath(ResType::SettingsAsset, "GameConst"), "Settings/GameConst.asset");
  EXPECT_EQ(RM::GetSimpleKeyForPath(ResType::Video, "Intro", "en"), "Videos/Intro_en");
  EXPECT_EQ(RM::GetPackInfo(Chapter, 2, 1)->packLabel, "L_C2S1");
  EXPECT_EQ(RM::GetPackInfo(Boss, 4)->packLabel, "L_Boss4");
  // The first chapter's sections have no packs; the second's and third's three each, the fourth's seven.
  for (const auto [chapter, sections] : {std::pair(1, 0), {2, 3}, {3, 3}, {4, 7}}) {
    for (int section = 1; section <= 8; ++section) {
      const ResourcePackInfo* pack = RM::GetPackInfo(Chapter, chapter, section);
      EXPECT_EQ(pack != nullptr, section <= sections) << chapter << " " << section;
      if (pack) EXPECT_EQ(pack->packLabel, fmt::format("L_C{}S{}", chapter, section));
    }
  }
}

TEST_F(AssetPacks, ATemporaryTextureIsKeptUnderItsKey) {
  const auto texture = RM::GetTempRenderTexture("shadows");
  EXPECT_EQ(texture->Width(), 512);
  EXPECT_EQ(texture->Height(), 512);
  EXPECT_EQ(RM::GetTempRenderTexture("mask", 64, 32, TextureFormat::Alpha)->Height(), 32);
  EXPECT_EQ(RM::GetTempRenderTexture("shadows", 64, 64), texture);
  EXPECT_NE(RM::GetTempRenderTexture("other", 64, 64), texture);
}

TEST_F(AssetPacks, AReferenceFallsBackFromAMissingVariant) {
  const auto add = [](std::string address) {
    Assets::Add(address, Template::FromJson(R"({"name": "Plain"})"), {"L_Dung", "L_GO"});
  };
  add("Test/Lamp.prefab");
  add("Test/Lamp_Lit.prefab");
  const AssetRef<Template> lamp("Test/Lamp.prefab");
  EXPECT_EQ(RM::GetRefResourceGO(lamp, "_Lit"), Assets::Load<Template>("Test/Lamp_Lit.prefab"));
  EXPECT_EQ(RM::GetRefResourceGO(lamp, "_Dark"), lamp.Get());
  ExpectError("Cant find id for <<Test/Nothing.prefab>>");
  EXPECT_EQ(RM::GetRefResourceGO(AssetRef<Template>("Test/Nothing.prefab")), nullptr);
}

TEST_F(AssetPacks, MovingOnWithinAChapterKeepsWhatTheNextLevelShares) {
  Run(RM::PreLoadResourcesForDung(201));
  EXPECT_TRUE(IsLoaded(NonBoss));
  EXPECT_TRUE(IsLoaded(Chapter, 2, 1));
  Run(RM::PreLoadResourcesForDung(202));
  EXPECT_FALSE(IsLoaded(Chapter, 2, 1));
  EXPECT_TRUE(IsLoaded(Chapter, 2, 2));
  EXPECT_TRUE(IsLoaded(NonBoss));
  // The boss level shares the pack of the section before it.
  Run(RM::PreLoadResourcesForDung(203));
  EXPECT_TRUE(IsLoaded(Chapter, 2, 2));
  EXPECT_TRUE(IsLoaded(Chapter, 2, 3));
  EXPECT_TRUE(IsLoaded(Boss, 2));
  EXPECT_FALSE(IsLoaded(NonBoss));
  // After a boss, the next chapter lets go of the sections down to the first that is no boss level.
  Run(RM::PreLoadResourcesForDung(301));
  EXPECT_FALSE(IsLoaded(Chapter, 2, 0));
  EXPECT_FALSE(IsLoaded(Chapter, 2, 3));
  EXPECT_FALSE(IsLoaded(Chapter, 2, 2));
  EXPECT_FALSE(IsLoaded(Boss, 2));
  EXPECT_TRUE(IsLoaded(Chapter, 3, 1));
}

// A sprite that the menu's and the common pack both list keeps its atlas when the menu lets go of it, as a
// catalogue that counts each pack's hold would: the common pack still holds it.
TEST_F(AssetPacks, ASpriteTwoPacksListKeepsItsAtlasWhileTheOtherHoldsIt) {
  auto shared = std::make_unique<Sprite>();
  shared->atlas = "Test/SharedAtlas.png";  // of its own, so that no other sprite holds it
  const auto& sprite = static_cast<const Sprite&>(
      Assets::Add("Test/Shared.png", std::move(shared), {"L_Menu", "L_Common", "L_Sprite"}));
  RM::GetPackInfo(Common)->IsLoaded = false;
  Run(RM::PreLoadResources(Common));
  Run(RM::PreLoadResources(Menu));
  const uint64_t atlas = sprite.GetTexture().ContentStamp();
  RM::UnloadResources(Menu);
  EXPECT_EQ(sprite.GetTexture().ContentStamp(), atlas);
}

TEST_F(AssetPacks, ALevelWithoutARowLetsGoOfEveryChapterItLoaded) {
  for (const int chapter : {1, 2}) RM::GetPackInfo(Chapter, chapter)->IsLoaded = true;
  Run(RM::PreLoadResourcesForDung(999, {}, /*isGuidance=*/true));
  for (const auto [type, id] : {std::pair(NonBoss, 0), {Chapter, 1}, {Chapter, 2}, {Boss, 1}, {Boss, 2}})
    EXPECT_TRUE(IsLoaded(type, id)) << EnumText(type) << id;
  RM::UnloadPreviousLevelResources(201);
  for (const auto [type, id] : {std::pair(NonBoss, 0), {Chapter, 1}, {Chapter, 2}, {Boss, 1}, {Boss, 2}})
    EXPECT_FALSE(IsLoaded(type, id)) << EnumText(type) << id;
  EXPECT_TRUE(IsLoaded(Dung));
}

TEST_F(AssetPacks, TheSameLevelAgainLoadsNothingUnlessTheTutorialFlagChanged) {
  Run(RM::PreLoadResourcesForDung(201));
  RM::GetPackInfo(Chapter, 2, 1)->IsLoaded = false;
  std::vector<float> progress;
  Run(RM::PreLoadResourcesForDung(201, [&](float p) { progress.push_back(p); }));
  EXPECT_EQ(progress, std::vector<float>{1});
  EXPECT_FALSE(IsLoaded(Chapter, 2, 1));
  RM::GetPackInfo(Chapter, 0)->IsLoaded = true;
  Run(RM::PreLoadResourcesForDung(201, [&](float p) { progress.push_back(p); }, /*isGuidance=*/true));
  EXPECT_TRUE(IsLoaded(Chapter, 2, 1));
  EXPECT_GT(progress.size(), 2u);
  EXPECT_FLOAT_EQ(progress.back(), 1);
}

// A pack's own assets load until more than a hundred are outstanding, then a frame passes and they are
// filed; what they refer to, until more than forty are.
TEST_F(AssetPacks, ALoadLetsAFramePassAfterAHundredAssetsOrFortyReferences) {
  const auto plain = [](const std::string& address, std::vector<std::string> labels) {
    Assets::Add(address, Template::FromJson(R"({"name": "Plain"})"), std::move(labels));
  };
  for (int i = 0; i < 250; ++i) plain(fmt::format("Test/Listed{}.prefab", i), {"L_C2S1", "L_GO"});
  // The section's own settings refer to ninety templates that no pack lists.
  auto setting = std::make_unique<ChapterSetting>();
  for (int i = 0; i < 90; ++i) {
    const std::string address = fmt::format("Test/Referred{}.prefab", i);
    plain(address, {});
    setting->destroyablePrefabs.push_back({.prefab = AssetRef<Template>(address)});
  }
  Assets::Add("Test/Section.asset", std::move(setting), {"L_C2S2", "L_SO"});

  // How many of the test's templates each step filed.
  const auto filedEachStep = [](Routine routine, std::string_view prefix) {
    const auto filed = [&] {
      return std::ranges::count_if(RM::resSceneObject,
                                   [&](const auto& entry) { return entry.first.starts_with(prefix); });
    };
    std::vector<long> steps;
    long before = filed();
    while (routine.Step()) {
      steps.push_back(filed() - before);
      before = filed();
    }
    steps.push_back(filed() - before);
    std::erase(steps, 0);
    return steps;
  };
  EXPECT_EQ(filedEachStep(RM::PreLoadResources(Chapter, 2, 1), "Test/Listed"),
            (std::vector<long>{101, 101, 48}));
  EXPECT_EQ(filedEachStep(RM::PreLoadResources(Chapter, 2, 2), "Test/Referred"),
            (std::vector<long>{41, 41, 8}));
  const ResourcePackInfo& second = *RM::GetPackInfo(Chapter, 2, 2);
  EXPECT_EQ(std::ranges::count(second.loadedSOs, "Test/Section.asset"), 1) << "the settings by their kind";
  EXPECT_EQ(std::ranges::count(second.loadedGOs, "Test/Referred7.prefab"), 1)
      << "what they refer to as templates";
  EXPECT_TRUE(second.subAssetRefs.contains("Test/Referred89.prefab"));
  RM::UnloadResources(Chapter, 2, 2);
  EXPECT_TRUE(second.loadedGOs.empty() && second.loadedSOs.empty() && second.subAssetRefs.empty());
  EXPECT_FALSE(RM::resSceneObject.contains("Test/Referred7.prefab"));
}

// A view that refers to a template which refers to another gets both loaded with its pack, each once.
TEST_F(AssetPacks, AViewsReferencesLoadWithItsPackToTheEnd) {
  const auto add = [](const std::string& address, std::string_view broken, std::vector<std::string> labels) {
    const std::string json =
        broken.empty() ? R"({"name": "Shard"})"
                       : fmt::format(R"({{"name": "Crate", "components": [{{"type": "DestroyableObject",
                                     "brokenPrefab": "{}"}}]}})",
                                     broken);
    Assets::Add(address, Template::FromJson(json), std::move(labels));
  };
  add("Test/Shard.prefab", "", {});
  add("Test/Broken.prefab", "Test/Shard.prefab", {});
  add("Test/Crate.prefab", "Test/Broken.prefab", {"L_C2S3", "L_GO"});
  add("Test/OtherCrate.prefab", "Test/Broken.prefab", {"L_C2S3", "L_GO"});
  std::vector<std::string> loops;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel, std::string_view line) {
    if (line.starts_with("loopCount ")) loops.emplace_back(line);
  });
  Run(RM::PreLoadResources(Chapter, 2, 3));
  OnLog().Unsubscribe(listening);
  const ResourcePackInfo& pack = *RM::GetPackInfo(Chapter, 2, 3);
  EXPECT_EQ(std::ranges::count(pack.loadedGOs, "Test/Broken.prefab"), 1);
  EXPECT_EQ(std::ranges::count(pack.loadedGOs, "Test/Shard.prefab"), 1);
  EXPECT_TRUE(pack.subAssetRefs.contains("Test/Broken.prefab") &&
              pack.subAssetRefs.contains("Test/Shard.prefab"));
  EXPECT_NE(RM::GetRefResourceGO(AssetRef<Template>("Test/Shard.prefab")), nullptr);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_GE(loops.front(), "loopCount 2");
}

// Listing a pack's addresses loads none of them, and marks the pack loaded.
TEST_F(AssetPacks, ListingOnlyLoadsNothing) {
  Assets::Add("Test/Listed.prefab", Template::FromJson(R"({"name": "Panel"})"), {"L_C4S7", "L_GO"});
  RM::keys.erase("Test/Listed.prefab");
  std::vector<float> progress;
  Run(RM::PreLoadResources(Chapter, 4, 7, [&](float p) { progress.push_back(p); }, /*getKeyOnly=*/true));
  EXPECT_TRUE(RM::keys.contains("Test/Listed.prefab"));
  EXPECT_FALSE(RM::resSceneObject.contains("Test/Listed.prefab"));
  EXPECT_TRUE(IsLoaded(Chapter, 4, 7));
  EXPECT_TRUE(RM::GetPackInfo(Chapter, 4, 7)->loadedGOs.empty());
  EXPECT_EQ(progress.back(), 1);
  // The one-label form marks the one pack of its kind.
  Run(RM::PreLoadResources(NonBoss, RM::Progress(), /*getKeyOnly=*/true));
  EXPECT_TRUE(IsLoaded(NonBoss));
}

// A section without a pack is told of as a warning and reports nothing; a chapter without one, as an error.
TEST_F(AssetPacks, AMissingSectionPackIsAWarningAndAMissingChapterPackAnError) {
  std::vector<std::pair<LogLevel, std::string>> told;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
    if (message.starts_with("Cant find Res Pack")) told.emplace_back(level, message);
  });
  std::vector<float> progress;
  ExpectError("Cant find Res Pack Chapter 7 0");
  Run(RM::PreLoadResources(Chapter, 1, 2, [&](float p) { progress.push_back(p); }));
  Run(RM::PreLoadResources(Chapter, 7, 0, [&](float p) { progress.push_back(p); }));
  OnLog().Unsubscribe(listening);
  EXPECT_TRUE(progress.empty());
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], std::pair(LogLevel::Warning, std::string("Cant find Res Pack Chapter 1 2")));
  EXPECT_EQ(told[1].first, LogLevel::Error);
}

// Leaving the menu reports that it is done, whether or not its pack was loaded.
TEST_F(AssetPacks, LettingGoOfTheMenuReportsItsEnd) {
  std::vector<float> progress;
  const auto record = [&](float p) { progress.push_back(p); };
  Run(RM::PreLoadResourcesForMenu());
  EXPECT_TRUE(IsLoaded(Menu));
  RM::UnloadResourcesForMenu(record);
  EXPECT_FALSE(IsLoaded(Menu));
  RM::UnloadResourcesForMenu(record);
  EXPECT_EQ(progress, (std::vector<float>{1, 1}));
}

// Only the first clip of a group comes with the packs; the others load when the group is heard, at most three
// on a machine short of memory, and go again with the level.
TEST_F(AssetPacks, SoundVariantsLoadWhenHeardAndGoWithTheLevel) {
  EXPECT_EQ(RM::AudioClipsOnNeedLimit(5, /*isSystemRamLow=*/true), 3);
  EXPECT_EQ(RM::AudioClipsOnNeedLimit(2, /*isSystemRamLow=*/true), 2);
  EXPECT_EQ(RM::AudioClipsOnNeedLimit(5, /*isSystemRamLow=*/false), 5);

  // Clips, and whether memory is short, to the clips then loaded: with 1 loaded, a group of 5 on a machine
  // short of memory loads its second and third, and one of 2 its second.
  std::vector<AssetRef<Sound>> clips;
  for (int i = 0; i < 5; ++i) {
    clips.emplace_back(
        Assets::Add(fmt::format("Test/Variant{}.wav", i), std::make_unique<Sound>(), {}).address);
  }
  const auto key = [&](int i) { return Assets::IdOf(clips[i].Address()); };
  for (const auto [count, isRamLow, loaded] : {std::tuple(5, true, 3), {2, true, 2}, {5, false, 5}}) {
    SoundGroup group;
    group.clips.assign(clips.begin(), clips.begin() + count);
    group.loadedCount = 1;
    RM::assetRefToId.clear();
    Run(RM::LoadAudioClipsOnNeed(&group, isRamLow));
    EXPECT_EQ(group.loadedCount, loaded) << count << isRamLow;
    EXPECT_FALSE(group.isLoading);
    // Only the variants not yet loaded were asked for.
    EXPECT_FALSE(RM::assetRefToId.contains(key(0)));
    for (int i = 1; i < count; ++i) EXPECT_EQ(RM::assetRefToId.contains(key(i)), i < loaded) << i;
  }

  SoundGroup group;
  group.clips.assign(clips.begin(), clips.begin() + 4);
  group.loadedCount = 1;
  Run(RM::LoadAudioClipsOnNeed(&group, /*isSystemRamLow=*/false));
  EXPECT_EQ(group.loadedCount, 4);
  EXPECT_TRUE(RM::resAudioClip.contains(clips[3].Address()));
  // A second call while the first is loading, or once all are loaded, loads nothing.
  group.loadedCount = 1;
  group.isLoading = true;
  Run(RM::LoadAudioClipsOnNeed(&group));
  EXPECT_EQ(group.loadedCount, 1);
  group.isLoading = false;
  group.loadedCount = 4;
  RM::resAudioClip[clips[0].Address()] = clips[0].Get();
  RM::UnLoadAudioClipsVariants(group);
  EXPECT_EQ(group.loadedCount, 1);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(RM::resAudioClip.contains(clips[i].Address())) << i;
  EXPECT_TRUE(RM::resAudioClip.contains(clips[0].Address()));
  // Trimmed again, or before anything was heard, it still counts its first clip as the one to keep.
  group.loadedCount = 0;
  group.isLoading = true;
  RM::UnLoadAudioClipsVariants(group);
  EXPECT_EQ(group.loadedCount, 1);
  EXPECT_FALSE(group.isLoading);
  RM::resAudioClip.clear();
}

// A settings asset that a pack listed but did not load is loaded on the spot, each time, and is not kept; an
// entry of another kind under the key answers none.
TEST_F(AssetPacks, AListedSettingsAssetLoadsOnTheSpotAndIsNotKept) {
  const std::string key = RM::GetSoKeyForPath(ResType::SettingsAsset, "AudiosSettingList");
  ASSERT_TRUE(Assets::Exists(key));
  // As though no pack had loaded it, nor listed it.
  RM::resSettingsAsset.erase(key);
  const bool wasListed = RM::keys.erase(key) > 0;
  EXPECT_EQ(RM::GetResource<AudiosSetting>(key, /*sync=*/true), nullptr);
  RM::keys.insert(key);
  const AudiosSetting* loaded = RM::GetResource<AudiosSetting>(key, /*sync=*/true);
  EXPECT_NE(loaded, nullptr);
  EXPECT_FALSE(RM::resSettingsAsset.contains(key));
  EXPECT_EQ(RM::GetResource<AudiosSetting>(key, /*sync=*/false), nullptr);
  EXPECT_EQ(RM::GetResource<AudiosSetting>(ResType::SettingsAsset, "AudiosSettingList"), loaded);
  // Not a settings asset, and not loaded either.
  RM::resSettingsAsset[key] = &Assets::Add("Test/NotASetting.wav", std::make_unique<Sound>(), {});
  EXPECT_EQ(RM::GetResource<AudiosSetting>(key, /*sync=*/true), nullptr);
  RM::resSettingsAsset.erase(key);
  if (!wasListed) RM::keys.erase(key);
}

// Sounds, movies and materials are kept under their folder and name, without an ending.
TEST_F(AssetPacks, SoundsAndMoviesAreKeptUnderTheirFolderAndName) {
  Sound& click = static_cast<Sound&>(Assets::Add("Test/Click.wav", std::make_unique<Sound>(), {}));
  RM::resAudioClip[RM::GetSimpleKeyForPath(ResType::UI, "Click")] = &click;
  EXPECT_EQ(RM::GetResource<Sound>(ResType::UI, "Click"), &click);
  RM::resAudioClip.clear();
  // What no pack holds comes from the packaged path.
  EXPECT_EQ(RM::GetResource<VideoClip>(ResType::Video, "CharacterMovies/Halden"),
            Assets::Load<VideoClip>("Videos/CharacterMovies/Halden.mp4"));
  EXPECT_EQ(RM::GetResource<VideoClip>(ResType::Video, "CharacterMovies/Nobody"), nullptr);
}

TEST_F(AssetPacks, BuiltInTemplatesAndTheProjectsPathsFollowTheirRanges) {
  using P = std::pair<ResType, std::string>;
  EXPECT_EQ(RM::defineDict.at(ResDefine::EnemySkillHint), P(ResType::PrefabUndefined, "EnemySkillHint"));
  EXPECT_EQ(RM::defineDict.at(ResDefine::RoomLine), P(ResType::PrefabOtherEffect, "RoomLine"));
  EXPECT_TRUE(RM::defineDict.contains(ResDefine::None));
  EXPECT_FALSE(RM::defineDict.contains(ResDefine::ResType_OtherEffect));
  EXPECT_TRUE(ResDefineExtensions::HasCensorVersion(ResDefine::EnemySkillHint));
  EXPECT_TRUE(ResDefineExtensions::HasCensorVersion(ResDefine::HpRecover));
  EXPECT_FALSE(ResDefineExtensions::HasCensorVersion(ResDefine::ResType_OtherEffect_End));
  EXPECT_EQ(RM::GetEditorPrefabPath(ResType::PrefabBullet, "Arrow"),
            "Assets/Res/Prefabs/Bullet/Arrow.prefab");
  EXPECT_EQ(RM::GetEditorPrefabPath(ResType::PrefabUI, "Pause"), "Assets/Res/Prefabs/UI/Pause.prefab");
  EXPECT_EQ(RM::GetEditorPrefabPath(PrefabInfo(ResType::Monster, "Bat")),
            "Assets/Res/Prefabs/Monster/Bat.prefab");
}

// A sound's reference resolves through the id that a loader stored for it, which becomes the address once
// the address is known.
TEST_F(AssetPacks, ASoundsReferenceResolvesThroughItsStoredId) {
  const AssetRef<Sound> reference("Test/Hit.wav");
  EXPECT_EQ(RM::GetRefResourceAudio(reference), nullptr);
  Sound& hit = static_cast<Sound&>(Assets::Add("Test/Hit.wav", std::make_unique<Sound>(), {}));
  const std::string guid = Assets::IdOf(reference.Address());
  RM::assetRefToId[guid] = "internal/Hit.wav";
  RM::internalIdToKey["internal/Hit.wav"] = "Test/Hit.wav";
  RM::resAudioClip["Test/Hit.wav"] = &hit;
  EXPECT_EQ(RM::GetRefResourceAudio(reference), &hit);
  EXPECT_EQ(RM::assetRefToId.at(guid), "Test/Hit.wav");
  RM::internalIdToKey.erase("internal/Hit.wav");
  EXPECT_EQ(RM::GetRefResourceAudio(reference), &hit);
  RM::resAudioClip.clear();
  RM::assetRefToId.erase(guid);
}

// A template loaded on the spot is let go of at the scene's unload, and loaded again when next asked for.
TEST_F(AssetPacks, TemplatesLoadedOnTheSpotGoAtTheSceneUnload) {
  Assets::Add("Prefabs/UI/TestPanel.prefab", Template::FromJson(R"({"name": "Panel"})"), {"L_Pre", "L_GO"});
  RM::keys.insert("Prefabs/UI/TestPanel.prefab");
  EXPECT_NE(RM::GetResourceGO(ResType::PrefabUI, "TestPanel", true), nullptr);
  EXPECT_TRUE(RM::opsToRelease.contains("Prefabs/UI/TestPanel.prefab"));
  RM::ReleaseAssetGoOnUnloadScene();
  EXPECT_TRUE(RM::opsToRelease.empty());
  EXPECT_NE(RM::GetResourceGO(ResType::PrefabUI, "TestPanel", true), nullptr);
  EXPECT_TRUE(RM::opsToRelease.contains("Prefabs/UI/TestPanel.prefab"));
  RM::ReleaseAssetGoOnUnloadScene();
}

// The subtitles of the language asked for, else of the current one, else the fallback's.
TEST_F(AssetPacks, AMoviesSubtitlesAreInTheLanguageAskedFor) {
  std::shared_ptr<const Subtitle> chinese, english, none;
  ASSERT_NE(RM::GetMovieAndSubtitle("CharacterMovies/Halden", chinese, Language::Sc()), nullptr);
  ASSERT_NE(RM::GetMovieAndSubtitle("CharacterMovies/Halden", english, Language::En()), nullptr);
  ASSERT_TRUE(chinese && english);
  ASSERT_FALSE(chinese->events.empty());
  ASSERT_FALSE(english->events.empty());
  EXPECT_NE(chinese->events.front().text, english->events.front().text);
  EXPECT_EQ(RM::GetMovieAndSubtitle("CharacterMovies/Nobody", none), nullptr);
  EXPECT_EQ(none, nullptr);
}

// A level's sounds bring the clip that leads into a music along with the music's own.
TEST_F(AssetPacks, ALevelLoadsEachMusicsFadeInClip) {
  AudiosSetting& audios = Deref(DataManager::Instance().audiosSetting);
  ASSERT_FALSE(audios.music.empty());
  Sound& lead = static_cast<Sound&>(Assets::Add("Test/LeadIn.wav", std::make_unique<Sound>(), {}));
  audios.music.front().fadeInClip = AssetRef<Sound>(&lead);
  std::vector<std::string> counts;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel, std::string_view line) {
    if (line.starts_with("assetsAudio ")) counts.emplace_back(line);
  });
  Run(RM::PreLoadResourcesForDung(201));
  OnLog().Unsubscribe(listening);
  audios.music.front().fadeInClip = {};
  // The first clip of each group that is not the interface's, each music's clip, and the one lead-in.
  size_t expected = audios.music.size() + 1;
  for (const SoundGroup& group : audios.sounds) {
    const int use = static_cast<int>(group.useType);
    if (!group.clips.empty() && (use < 400 || use >= 500)) ++expected;
  }
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_TRUE(counts.front().starts_with(fmt::format("assetsAudio {} ", expected))) << counts.front();
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class PhoneTemplates : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override { config.touch = true; }
};

TEST_F(PhoneTemplates, APhoneTakesTheMobileVariantOfAnInterfaceFirst) {
  const auto add = [](std::string address) {
    return Assets::Add(address, Template::FromJson(R"({"name": "Panel"})"), {"L_Pre", "L_GO"}).address;
  };
  add("Prefabs/UI/Test.prefab");
  add("Prefabs/UI/ScaleL/Test.prefab");
  EXPECT_EQ(ResourceManager::GetResourceGO(ResType::PrefabUI, "Test")->address,
            "Prefabs/UI/ScaleL/Test.prefab");
  add("Prefabs/UI/ScaleL/Test_Mobile.prefab");
  EXPECT_EQ(ResourceManager::GetResourceGO(ResType::PrefabUI, "Test")->address,
            "Prefabs/UI/ScaleL/Test_Mobile.prefab");
  EXPECT_EQ(ResourceManager::GetResourceGO(ResType::PrefabUI, "Test", /*dontUseUIVariant=*/true)->address,
            "Prefabs/UI/Test.prefab");
  EXPECT_EQ(ResourceManager::GetResourceGO(ResType::PrefabUI, "Missing"), nullptr);
}

}  // namespace
}  // namespace game
