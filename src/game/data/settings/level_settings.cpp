// The settings of levels, chapters and texts.

#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "engine/text/font.h"
#include "game/data/settings/chapter_setting.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

// The base is named before the entry's own field, so a weighted prefab carries whatever
// WeightObject describes plus `prefab`.
ENGINE_DESCRIBE(WeightPrefab) {
  type.Base<WeightObject>();
  ENGINE_FIELD(prefab);
}

ENGINE_DESCRIBE(WeightTile) {
  type.Base<WeightObject>();
  ENGINE_FIELD(value);
}

ENGINE_DESCRIBE(WeightMonster) {
  type.Base<WeightObject>();
  // Keys 2 to 5 are written out by hand, unlike `prefab` below, which gets none. Renumbering one
  // would change which place in a row its field answers to, so a new keyed field needs a number
  // that is not taken.
  type.Field("id", &WeightMonster::id).Key(2);
  type.Field("rating", &WeightMonster::rating).Key(3);
  // Absent from a table row, they are saved as nil.
  type.Field("nums", &WeightMonster::nums).Key(4).NilWhenEmpty();
  type.Field("name", &WeightMonster::name).Key(5).NilWhenEmpty();
  ENGINE_FIELD(prefab);
}

// Parses the text in `nums` into `weightNums`. The result is not among the described fields, so it
// has to be derived again whenever `nums` changes.
void WeightMonster::Init() { weightNums = CommonFunctions::StringToWeightInts(nums); }

ENGINE_DESCRIBE(RatePrefab) {
  ENGINE_FIELDS(num, numPerPoint, prefab, miniMapTile, miniPaletteTile, isStaticBlock, randomRotate90,
                isBlock, room, dropId);
}

ENGINE_DESCRIBE(MapGenInfo) {
  ENGINE_FIELDS(frameMax, frameBranch, frameSize, cellSize, branchLenMin, branchLenMax, frameRangeX,
                frameRangeY, expandRoomMin, expandRoomMax, expandRoomSplitMult, expandRoomAreaMin,
                expandRoomAreaMax, expandRoomLenMin, expandRoomLenMax, expandRoomFillRatio);
}

ENGINE_DESCRIBE(LevelSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(isBossLevel, mapPrefab, highGroupRate, fixedEnemy, randomEnemy, elite, randomEnemyTypeMin,
                randomEnemyTypeMax);
}

// Monsters held inside a level get their parsed numbers from here, so this has to run before
// `weightNums` is read from any of the three lists.
void LevelSetting::Init() {
  // The braces hold pointers because a braced list of the vectors themselves would copy them, and
  // Init would then fill the copies.
  for (std::vector<WeightMonster>* list : {&fixedEnemy, &randomEnemy, &elite})
    for (WeightMonster& monster : *list) monster.Init();
}

ENGINE_DESCRIBE(LightSetting) {
  ENGINE_FIELDS(mainLight, mainLightSize, usePlayerLight, playerLight, playerLightSize, useEnemyLight,
                enemyLight, enemyLightSize, subLightMinSize, subLightMaxSize, subLightMinH, subLightMaxH,
                subLightMinS, subLightMaxS, subLightMinV, subLightMaxV, subLightMinA, subLightMaxA);
}

ENGINE_DESCRIBE(MapLayerZ) { ENGINE_FIELDS(layer, z, sortingLayer, sortingOrder); }

ENGINE_DESCRIBE(WeightTrapSetting) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(isTiles, prefab, tileType, shape, size1, size2, baseSize, baseSize2, extraSize);
}

ENGINE_DESCRIBE(LevelGenOneTypeObjectSetting) {
  ENGINE_FIELDS(name, objectType, layer, layerAdd, sameOrderWithPrev, timing, overlapMax, exceedWall,
                realExceedWall, isBlock, canInExtraRoom, spacing, minSize, randomMin, randomMax,
                randomMinRate, randomMaxRate, randomMinZ, randomMaxZ, list, weightList);
}

ENGINE_DESCRIBE(LevelShaderGlobalParam) { ENGINE_FIELDS(setPropertyName, defaultValue, sectionValues); }
ENGINE_DESCRIBE(MapLayerMaterial) { ENGINE_FIELDS(layer, material); }

ENGINE_DESCRIBE(ChapterSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(floorTileSize, destroyablePrefabsGroup, destroyablePrefabs, destroyablePrefabsHigh,
                destroyablePrefabsThin, destroyablePrefabsBottomThin, destroyablePrefabsWithLight,
                wallDecoratePrefabs, trapSettings, decorateFloorObjects, decorateHighObjects,
                decorateLightObjects, genningSettings, levelShaderGlobalParams, mapLayerZs,
                useDefaultLightSetting, overrideChatperLightSetting, lightSetting, lightDontOverlap,
                mapLayerMaterials, isFloatFloor, levelBgFollowCamera);
}

// Flattens the prefabs of every placement list of the chapter into one list. A prefab named in
// several places appears several times, as nothing here removes duplicates. A new prefab list in
// ChapterSetting has to be added here by hand.
std::vector<AssetRef<Template>> ChapterSetting::GetAssetReferences() const {
  std::vector<AssetRef<Template>> references;
  // Generic because the lists hold different entry types; all it asks of an entry is a `prefab`
  // that converts to a template reference.
  const auto addAll = [&](const auto& entries) {
    for (const auto& entry : entries) references.push_back(entry.prefab);
  };
  // A braced list of pointers needs one common type, so lists with the same entry type share a
  // loop, while the trap settings get their own call.
  for (const auto* list :
       {&destroyablePrefabsGroup, &destroyablePrefabs, &destroyablePrefabsHigh, &destroyablePrefabsThin,
        &destroyablePrefabsBottomThin, &destroyablePrefabsWithLight, &wallDecoratePrefabs})
    addAll(*list);
  addAll(trapSettings);
  for (const auto* list : {&decorateFloorObjects, &decorateHighObjects, &decorateLightObjects}) addAll(*list);
  for (const LevelGenOneTypeObjectSetting& setting : genningSettings) {
    // The elements of `list` are references themselves and go in directly; those of `weightList`
    // wrap theirs in `prefab` and need addAll.
    references.insert(references.end(), setting.list.begin(), setting.list.end());
    addAll(setting.weightList);
  }
  // Filtering once at the end covers all the sources above, so an entry may leave its prefab unset
  // without callers meeting an empty reference.
  std::erase_if(references, [](const AssetRef<Template>& reference) { return !reference.IsSet(); });
  return references;
}

ENGINE_DESCRIBE(RichTextStyle) {
  ENGINE_FIELDS(keyword, styles, useColor, color, overrideStartString, overrideEndString);
}

ENGINE_DESCRIBE(FontSet) { ENGINE_FIELDS(semiBoldFont, semiBoldFontAsset); }

const Font* FontSet::operator[](int index) const {
  // Iteration stops at Count, which is 1, so a loop over the set meets index 0 alone. Raising
  // Count without a branch here would make loops yield null.
  if (index != 0) return nullptr;
  if (!semiBoldFontAsset) return semiBoldFont.Get();
  // An asset already in memory is used as it is, and Get is left for one that is not. If the
  // loaded asset is not a Font, the cast gives null and that null is returned, with no fallback to
  // `semiBoldFont`.
  if (const Asset* loaded = Assets::IfLoaded(semiBoldFontAsset.Address()))
    return dynamic_cast<const Font*>(loaded);
  return semiBoldFontAsset.Get();
}
ENGINE_DESCRIBE(RichTextSettings::CursorElement) { ENGINE_FIELDS(type, texture, hotspot); }
ENGINE_DESCRIBE(RichTextSettings::LanguageSetting) { ENGINE_FIELDS(language, inheritLanguage, fonts); }

ENGINE_DESCRIBE(RichTextSettings) {
  type.Base<Asset>();
  ENGINE_FIELDS(richTextStyles, cursors, preloadCharacterAmountPerFrame, preloadFonts, uniFonts,
                languageSettings);
}

// Builds the table that TryGetRichTextStyle searches, turning each style into an opening and a
// closing string. Bold with pure red gives "<color=#FF0000><b>" and "</b></color>". It has to run
// again after `richTextStyles` changes.
void RichTextSettings::Init() {
  // The order decides which flag wins: a style with both Bold and Italic set gets "b".
  constexpr std::pair<RichTextFontStyle, std::string_view> kTags[] = {
      {RichTextFontStyle::Bold, "b"},
      {RichTextFontStyle::Italic, "i"},
      {RichTextFontStyle::Underline, "u"},
      {RichTextFontStyle::Strikethrough, "s"}};
  richTextStyleDict.clear();
  for (const RichTextStyle& style : richTextStyles) {
    // An override start replaces colour and font style altogether, and its end string is taken
    // along even when empty. An override end without a start is ignored.
    if (!style.overrideStartString.empty()) {
      richTextStyleDict[style.keyword] = {style.overrideStartString, style.overrideEndString};
      continue;
    }
    std::string start, end;
    if (style.useColor) {
      const auto byte = [](float channel) {
        // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128, written as 80.
        // The clamp keeps a channel above 1 or below 0 within two hex digits. Alpha is not
        // written.
        return std::clamp(static_cast<int>(channel * 255 + 0.5f), 0, 255);
      };
      start = fmt::format("<color=#{:02X}{:02X}{:02X}>", byte(style.color.r), byte(style.color.g),
                          byte(style.color.b));
      end = "</color>";
    }
    for (const auto& [flag, tag] : kTags) {
      if (!HasAnyFlag(style.styles, flag)) continue;
      start += fmt::format("<{}>", tag);
      // The closing tag goes in front of what is already there, so that tags close in the reverse
      // of the order in which they open.
      end = fmt::format("</{}>", tag) + end;
      break;
    }
    // Of two styles with the same keyword, the later one in the list stays.
    richTextStyleDict[style.keyword] = {std::move(start), std::move(end)};
  }
}

bool RichTextSettings::TryGetRichTextStyle(std::string_view keyword, std::string& start,
                                           std::string& end) const {
  // The map's transparent comparison lets the view be looked up without building a string first.
  const auto found = richTextStyleDict.find(keyword);
  if (found == richTextStyleDict.end()) {
    // Both outputs are emptied on a miss, so text left in them from an earlier call cannot be
    // mistaken for markup.
    start.clear();
    end.clear();
    return false;
  }
  std::tie(start, end) = found->second;
  return true;
}

// Follows the chain of inherited languages to its last setting and gives that one's fonts. If A
// inherits from B and B from C, A gets C's fonts, and those of A and B are not consulted.
bool RichTextSettings::TryGetLanguageFonts(LanguageCode language, FontSet& fontSet) const {
  const auto find = [&](LanguageCode wanted) {
    const auto found = std::ranges::find(languageSettings, wanted, &LanguageSetting::language);
    return found == languageSettings.end() ? nullptr : &*found;
  };
  const LanguageSetting* setting = find(language);
  if (!setting) {
    fontSet = {};
    return false;
  }
  // A chain of inheritance is never longer than the list, so one that goes round is cut there.
  for (size_t steps = 0; steps < languageSettings.size(); ++steps) {
    // A language with no setting of its own ends the chain, and the last setting found is used.
    const LanguageSetting* inherited = find(setting->inheritLanguage);
    if (!inherited) break;
    setting = inherited;
  }
  fontSet = setting->fonts;
  return true;
}

FontSet RichTextSettings::GetLanguageFonts(LanguageCode language) const {
  FontSet fonts;
  // A failed lookup has already reset `fonts`, so an empty list yields an empty set. The fallback
  // below takes the first setting's own fonts without following its inheritance.
  if (TryGetLanguageFonts(language, fonts) || languageSettings.empty()) return fonts;
  return languageSettings.front().fonts;
}

}  // namespace game
