// The content as a whole: every template can be made, and every text, sound and asset that the content or
// the code names by a string is there. A missing one would only show in a run, as a key on screen or silence.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_asset.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/strings.h"
#include "engine/scene/template.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/language.h"
#include "game/fx/audio/audio_manager.h"
#include "game/fx/audio/audios_setting.h"
#include "game/input/input_controller.h"
#include "game/world/entity/prefab_info.h"
#include "support/engine_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Assets;
using engine::EngineTest;
using ContentWhole = EngineTest;

// The checkout: named by ctest, or else the first folder holding the sources above the working folder or the
// program, so that the test also runs by hand from the checkout or its build folder.
fs::path FindSourceDir() {
  if (const char* named = std::getenv("DUSKMERE_SOURCE_DIR"); named && *named) return named;
  std::error_code error;
  for (fs::path start : {fs::current_path(error), fs::read_symlink("/proc/self/exe", error).parent_path()})
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
      if (fs::exists(folder / "src/game", error) && fs::exists(folder / "content", error)) return folder;
      if (folder == folder.parent_path()) break;
    }
  return {};
}

const fs::path kSourceDir = FindSourceDir();

// Each first group of the pattern in the files under `folder` with one of the endings, and a file it is in.
std::map<std::string, std::string> FindAll(const fs::path& folder,
                                           std::initializer_list<std::string_view> endings,
                                           const std::regex& pattern) {
  std::map<std::string, std::string> found;
  if (kSourceDir.empty())
    throw std::runtime_error("no sources found: set DUSKMERE_SOURCE_DIR to the checkout");
  for (const auto& item : fs::recursive_directory_iterator(kSourceDir / folder)) {
    const std::string name = item.path().filename().string();
    if (!std::ranges::any_of(endings, [&](std::string_view end) { return name.ends_with(end); })) continue;
    std::ifstream text(item.path());
    for (std::string line; std::getline(text, line);) {
      if (line.find_first_not_of(' ') == line.find("//")) continue;  // A comment may quote a key.
      for (std::sregex_iterator match(line.begin(), line.end(), pattern), end; match != end; ++match)
        found.emplace((*match)[1].str(), fs::relative(item.path(), kSourceDir).string());
    }
  }
  return found;
}

// The keys that the content and the code spell out in full; keys built at run time are left to the tests of
// what builds them.
std::map<std::string, std::string> UsedTextKeys() {
  const std::regex quoted(R"re("#([A-Za-z][^"#{}<>\\]*/[^"#{}<>\\]*[^/"])")re");
  const std::regex inline_(R"re(<ml:#([^>{}]+)>)re");
  const std::regex member(R"re(ConvertMLKeyEnumToKeyString\("(\w+)")re");
  std::map<std::string, std::string> keys = FindAll("content", {".json"}, quoted);
  keys.merge(FindAll("content", {".json"}, inline_));
  keys.merge(FindAll("src", {".cpp", ".h"}, quoted));
  // Keys named as members of the key enumeration, such as "game_pay_notEnoughGold".
  const std::regex memberName(R"re("((?:ui|game)_[a-z]\w*[A-Z]\w*)")re");
  const std::regex localized(R"re(Localized\((?:[^"]*\?\s*)?"(\w+)")re");
  for (const std::regex* pattern : {&member, &memberName, &localized})
    for (const auto& [name, file] : FindAll("src", {".cpp"}, *pattern))
      keys.emplace(MLKeyExtension::ConvertMLKeyEnumToKeyString(name, false), file);
  return keys;
}

// What the game has made before it shows any of them. A body whose first animation its skeleton lacks
// stands frozen until something else is played.
TEST_F(ContentWhole, EveryTemplateCanBeMadeAndLivesAFewFrames) {
  Spawn(R"({"components": [{"type": "ObjectsManager"}]})");
  InputController::TryCreateInstance();
  Step(1);
  int made = 0;
  for (const engine::AssetEntry& entry : Assets::All()) {
    const auto* prefab = dynamic_cast<const engine::Template*>(Assets::LoadAny(entry.address));
    // A scene is entered through the flow, which first starts the game; the flow's tests enter them.
    if (!prefab || entry.address.starts_with("Scenes/")) continue;
    SCOPED_TRACE(entry.address);
    const Ref<engine::SceneObject> object = &engine::Instantiate(*prefab);
    for (const auto* body : object->GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
      if (body->initialAnimation.empty() || !body->skeletonAsset.IsSet()) continue;
      EXPECT_TRUE(body->skeletonAsset.Get()->Data().FindAnimation(body->initialAnimation))
          << body->initialAnimation;
    }
    Step(2);
    if (object) engine::Destroy(object.Get());  // Some go by themselves, such as an icon without its effect.
    Step(1);
    ++made;
  }
  EXPECT_GE(made, 100);
}

// Each key, with where it is named, has a text in English and in Chinese.
void ExpectWrittenInEnglishAndChinese(const std::map<std::string, std::string>& keys) {
  MultiLanguage& texts = *MultiLanguage::Instance();
  for (const Language* language : {Language::En(), Language::Sc()}) {
    ASSERT_TRUE(texts.SetLanguage(language));
    for (const auto& [key, where] : keys) {
      const std::optional<std::string> text = texts.Query(key.starts_with('#') ? key : "#" + key);
      EXPECT_TRUE(text && !text->empty()) << key << " in " << where << " (" << language->shortKey << ")";
    }
  }
}

TEST_F(ContentWhole, EveryTextThatIsNamedIsWrittenInEnglishAndChinese) {
  const auto keys = UsedTextKeys();
  ASSERT_GE(keys.size(), 50u);
  ExpectWrittenInEnglishAndChinese(keys);
}

// Every Chinese text of the game's tables and of the account windows', as it is written.
std::vector<std::pair<std::string, std::string>> ChineseTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  const auto read = [](const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
  if (kSourceDir.empty())
    throw std::runtime_error("no sources found: set DUSKMERE_SOURCE_DIR to the checkout");
  for (const auto& item : fs::directory_iterator(kSourceDir / "content/texts")) {
    const nlohmann::json table = read(item.path());
    for (const auto& [key, row] : table.items())
      if (row.is_object() && row.contains("sc")) texts.emplace_back(key, row["sc"].get<std::string>());
  }
  const nlohmann::json terms = read(kSourceDir / "content/assets/L_Pre/Sdk/AccountTerms.json");
  for (const auto& [key, row] : terms["terms"].items())
    if (row.contains("Chinese")) texts.emplace_back(key, row["Chinese"].get<std::string>());
  return texts;
}

// The texts that the code builds from the rows' ids and names.
TEST_F(ContentWhole, EveryRowHasItsTextsInEnglishAndChinese) {
  using namespace MLKeyExtension;
  const DataManager& data = DataManager::Instance();
  std::map<std::string, std::string> keys;
  const auto add = [&](std::string key, std::string_view table) { keys.emplace(std::move(key), table); };
  for (const CharacterData* hero : data.characterDataList) {
    add(GetMLKey_data_character_x_name(hero->file), "Characters");
    add(GetMLKey_data_character_x_desc(hero->file), "Characters");
    add(GetMLKey_data_character_x_story(hero->file), "Characters");
  }
  for (const auto& [id, monster] : data.monsters) add(GetMLKey_data_monster_name_x(id), "Monsters");
  for (const auto& [id, equip] : data.equipRandomIdDict)
    add(GetMLKey_data_item_equip_name_x(id), "EquipRandom");
  for (const DifficultySettings* difficulty : data.difficultySettingsList)
    add(GetMLKey_game_difficulty_x(difficulty->difficultyId), "DifficultySettings");
  for (const SkillDataNew* skill : data.skillList) {
    if (skill->isInner) continue;
    add(GetMLKey_skill_name_x(skill->id), "SkillDataList");
    add(GetMLKey_skill_desc_x(skill->id), "SkillDataList");
  }
  for (const SkillEnhanceData* enhance : data.skillEnhanceList) {
    if (enhance->disable != 0) continue;
    add(GetMLKey_skillEnhance_desc_x(enhance->id), "SkillDataList enhances");
    add(GetMLKey_skillEnhance_descAdd_x(enhance->id), "SkillDataList enhances");
  }
  ASSERT_GE(keys.size(), 100u);
  ExpectWrittenInEnglishAndChinese(keys);
}

// Each upgrade reads, in either language, as the whole skill it makes, with its own numbers in place of the
// skill's, and as what it adds. A placeholder that names nothing is logged; one whose parameter the skill
// lacks shows 0, which no upgrade means.
TEST_F(ContentWhole, EveryUpgradeDescribesTheWholeUpgradedSkillAndWhatItAdds) {
  FailOnWarning("Cant translate");
  const DataManager& data = DataManager::Instance();
  constexpr int kAttack = 10;
  int checked = 0;
  for (const Language* language : {Language::En(), Language::Sc()}) {
    ASSERT_TRUE(MultiLanguage::Instance()->SetLanguage(language));
    for (const SkillEnhanceData* enhance : data.skillEnhanceList) {
      if (enhance->disable != 0) continue;
      SCOPED_TRACE(fmt::format("upgrade {} ({})", enhance->id, language->shortKey));
      const SkillDataNew* skill = data.GetSkill(enhance->skillId);
      ASSERT_TRUE(skill);
      const std::shared_ptr<SkillDataNew> upgraded = skill->Clone();
      ASSERT_TRUE(upgraded->EnhanceBy(enhance));
      for (const int level : {1, 5}) {
        const std::string whole =
            upgraded->GetDesc(kAttack, level, {.enhance = enhance, .isEnhanceSelf = true});
        const std::string added = upgraded->GetDesc(kAttack, level, {.enhance = enhance});
        for (const std::string* text : {&whole, &added}) {
          EXPECT_FALSE(text->empty());
          EXPECT_EQ(text->find_first_of("{}"), std::string::npos) << *text;
          EXPECT_EQ(text->find(">0<"), std::string::npos) << *text;
        }
        // The whole upgraded skill is more than its addition, and is not the skill as it was.
        EXPECT_NE(whole, added);
        EXPECT_NE(whole, skill->GetDesc(kAttack, level)) << whole;
      }
      ++checked;
    }
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  EXPECT_GE(checked, 2 * 12);
}

bool IsChinese(char32_t code) {
  return (code >= 0x3000 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// The Chinese texts, the account windows' and the subtitles use full-width punctuation: a half-width "?" or
// "," beside a Chinese character reads as a slip. Between digits, as in "21:00", the half-width one stays.
// Markup, placeholders and subtitle tags are left out first. The texts below have always been written with
// their half-width marks, and stay so; so do the reasons that the account flows join with ": " or ":".
TEST_F(ContentWhole, ChineseTextsUseFullWidthPunctuation) {
  const std::set<std::string> keptAsWritten = {"Tip: 长按攻击键 蓄力攻击 会有意想不到的效果",
                                               "获取数据失败, 请稍后重试。",
                                               "本地存档和云端存档冲突, 要使用哪个?", "({0})秒后重新获取"};
  const std::regex text(R"re("sc": "((?:[^"\\]|\\.)*)")re");
  const std::regex subtitle(R"re(^Dialogue: (?:[^,]*,){5}(.*))re");
  auto found = FindAll("content/texts", {".json"}, text);
  const auto lines = FindAll("content/assets", {"_ass_sc"}, subtitle);
  ASSERT_GE(found.size(), 500u);
  ASSERT_GE(lines.size(), 12u);
  found.insert(lines.begin(), lines.end());
  for (const auto& [key, chinese] : ChineseTexts()) found.emplace(chinese, key);
  const std::regex markup(R"re(<[^>]*>|\{[^}]*\}|\\[nN])re");
  for (const auto& [raw, file] : found) {
    if (keptAsWritten.contains(raw)) continue;
    const std::u32string codes = engine::ToUtf32(std::regex_replace(raw, markup, " "));
    for (size_t i = 0; i < codes.size(); ++i) {
      if (std::u32string_view(U"?!,;:()").find(codes[i]) == std::u32string_view::npos) continue;
      const size_t before = codes.find_last_not_of(U' ', i == 0 ? 0 : i - 1);
      const size_t after = codes.find_first_not_of(U' ', i + 1);
      const bool besideChinese = (i > 0 && before != std::u32string::npos && IsChinese(codes[before])) ||
                                 (after != std::u32string::npos && IsChinese(codes[after]));
      EXPECT_FALSE(besideChinese) << raw << " in " << file;
    }
  }
}

// Every use of sound that the game knows plays something; music may differ by chapter, so any id will do.
TEST_F(ContentWhole, EverySoundUseHasClips) {
  const auto* audio = Assets::Load<AudiosSetting>("Settings/AudiosSettingList.asset");
  ASSERT_TRUE(audio);
  for (AudioUseType use : EnumValues<AudioUseType>()) {
    if (use == AudioUseType::None) continue;
    SCOPED_TRACE(EnumText(use));
    if (EnumText(use).starts_with("Bgm")) {
      EXPECT_TRUE(std::ranges::any_of(
          audio->music, [&](const MusicSetting& music) { return music.useType == use && music.clip.Get(); }));
      continue;
    }
    const auto group = std::ranges::find(audio->sounds, use, &SoundGroup::useType);
    ASSERT_NE(group, audio->sounds.end());
    EXPECT_FALSE(group->clips.empty());
    for (const auto& clip : group->clips) EXPECT_TRUE(clip.Get());
  }
}

// Playing each sound and each piece of music, and fading between them, logs no error.
TEST_F(ContentWhole, EverySoundUsePlaysWithoutAnError) {
  AudioManager::ManualInit();
  for (AudioUseType use : EnumValues<AudioUseType>()) {
    if (use == AudioUseType::None) continue;
    SCOPED_TRACE(EnumText(use));
    if (EnumText(use).starts_with("Bgm"))
      AudioManager::MainBgmFadeTo(use, 0.1f);
    else
      AudioManager::Play2dSfx(use);
    Step(2);
  }
  AudioManager::FadeToPause();
  StepSeconds(0.5f);
  AudioManager::FadeToResume();
  StepSeconds(0.5f);
  AudioManager::EndAllSfx();
  AudioManager::AllBgmFadeOut(0.1f);
  StepSeconds(0.5f);
}

// The levels that only the developer's tools open.
// Names only the developer's tools ask for; a name our content lacks makes nothing there.
const std::set<std::string> kDeveloperOnly = {"MonsterTestMap", "TestDropsLevelGap", "m102_zombie"};

// The code names some templates, pictures and settings by kind and name.
TEST_F(ContentWhole, EveryAssetThatTheCodeNamesIsPackaged) {
  const std::regex named(R"re(ResType::(\w+), "([^"]+)"(\s*\+)?)re");
  const auto found = FindAll("src", {".cpp", ".h"}, std::regex(R"re((ResType::\w+, "[^"]+"\s*\+?))re"));
  ASSERT_GE(found.size(), 30u);
  for (const auto& [call, file] : found) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(call, parts, named)) << call;
    const auto type = ParseEnum<ResType>(parts[1].str());
    ASSERT_TRUE(type) << call << " in " << file;
    const std::string name = parts[2].str();
    if (parts[3].matched || kDeveloperOnly.contains(name)) continue;  // A prefix, completed at run time.
    const bool packaged = Assets::Exists(ResourceManager::GetPrefabKeyForPath(*type, name)) ||
                          Assets::Exists(ResourceManager::GetSpriteKeyForPath(*type, name)) ||
                          Assets::Exists(ResourceManager::GetSoKeyForPath(*type, name)) ||
                          Assets::Exists(ResourceManager::GetPath(*type, name));
    EXPECT_TRUE(packaged) << call << " in " << file;
  }
  // The helpers that take only a name and make an effect of it.
  const auto effects = FindAll("src", {".cpp", ".h"}, std::regex(R"re(\bCreateEffect\("([^"]+)")re"));
  ASSERT_GE(effects.size(), 5u);
  for (const auto& [name, file] : effects) {
    EXPECT_TRUE(Assets::Exists(ResourceManager::GetPrefabKeyForPath(ResType::PrefabOtherEffect, name)))
        << name << " in " << file;
  }
  for (ResDefine res : EnumValues<ResDefine>()) {
    const std::string name = EnumText(res);
    if (res == ResDefine::None || name.starts_with("ResType_")) continue;
    EXPECT_TRUE(ResourceManager::GetResourceGO(PrefabInfo(res))) << name;
  }
}

}  // namespace
}  // namespace game
