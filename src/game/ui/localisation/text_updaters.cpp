/*
 * Keeps labels, sprites, groups of objects and sizes in step with the current language, and rich
 * texts with the input device as well. TextUpdaterManager subscribes to both events and calls the
 * updaters that registered in their OnStart. An updater on an inactive object sets needUpdate and
 * leaves the work to its next OnEnable. The helpers for labels find or add the updater, fill it
 * and call TryUpdate, so an active label changes at once. The switching of object groups and of
 * sizes subscribes to the language event by itself, without the manager.
 */
#include "game/ui/localisation/text_updaters.h"

#include "engine/assets/assets.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/rich_text_converter.h"

namespace game {

TextUpdaterManager::TextUpdaterManager() {
  MultiLanguage::Instance()->onLanguageChanged.Subscribe(this, [this] { OnLanguageChanged(); });
  InputController::Instance()->OnPhysicalDeviceTypeChanged.Subscribe(this,
                                                                     [this] { OnInputDeviceChanged(); });
}

void TextUpdaterManager::Register(IMultiLanguageListener& listener) { set.insert(&listener); }

void TextUpdaterManager::Unregister(IMultiLanguageListener& listener) { set.erase(&listener); }

void TextUpdaterManager::Register(RichTextUpdater& richTextUpdater) { richTextSet.insert(&richTextUpdater); }

void TextUpdaterManager::Unregister(RichTextUpdater& richTextUpdater) { richTextSet.erase(&richTextUpdater); }

// An updater may destroy others, or itself, as its text changes: each walk takes the sets as they stood.
void TextUpdaterManager::OnLanguageChanged() {
  // The test against the live set matters as much as the copy: an updater destroyed earlier in the
  // walk has left the set in OnDestroy, and its copied pointer must not be called. One that
  // registers during the walk is not visited, but its OnStart has just updated it.
  for (IMultiLanguageListener* listener : std::vector(set.begin(), set.end())) {
    if (set.contains(listener)) listener->OnMultiLanguageChanged();
  }
  // Raw texts can hold ml tokens, so a new language makes them stale too. They come after the
  // listeners: on an active label that has both kinds of updater, the rich text is written last
  // and stays.
  OnInputDeviceChanged();
}

void TextUpdaterManager::OnInputDeviceChanged() {
  for (RichTextUpdater* updater : std::vector(richTextSet.begin(), richTextSet.end())) {
    if (richTextSet.contains(updater)) updater->TryUpdate();
  }
}

ENGINE_DESCRIBE(MultiLanguageContentUpdater) {
  type.Base<Component>();
  ENGINE_FIELDS(content);
}
ENGINE_DESCRIBE(MultiLanguageImageUpdater) { type.Base<MultiLanguageContentUpdater>(); }
ENGINE_DESCRIBE(MultiLanguageTextUpdater) { type.Base<MultiLanguageContentUpdater>(); }
ENGINE_DESCRIBE(MultiLanguageRichTextUpdater) { type.Base<MultiLanguageContentUpdater>(); }

void MultiLanguageContentUpdater::OnStart() {
  TryUpdate();
  TextUpdaterManager::Instance()->Register(*this);
}

void MultiLanguageContentUpdater::OnEnable() {
  // needUpdate starts out true here, so an enable that comes before OnStart already applies a
  // content that is set.
  if (needUpdate) RealUpdate();
}

void MultiLanguageContentUpdater::OnDestroy() {
  if (TextUpdaterManager* manager = TextUpdaterManager::ExistingInstance()) manager->Unregister(*this);
}

void MultiLanguageContentUpdater::TryUpdate() {
  // Set before the test, so that an inactive object still owes the update when OnEnable looks at
  // the flag.
  needUpdate = true;
  if (Object().IsActive()) RealUpdate();
}

void MultiLanguageContentUpdater::RealUpdate() {
  // The flag is cleared even when content is unset. Whoever fills content later has to call
  // TryUpdate, as SetMLText does, or nothing shows until the next change of language.
  needUpdate = false;
  if (content.IsSet()) ApplyUpdate();
}

// Only a sprite that is loaded already: this loads nothing.
void MultiLanguageImageUpdater::ApplyUpdate() {
  Deref(GetComponent<Image>()).sprite = ResourceManager::GetResource<Sprite>(content.Value(), /*sync=*/false);
}

void MultiLanguageTextUpdater::ApplyUpdate() { Deref(GetComponent<Label>()).SetText(content.Value()); }

void MultiLanguageRichTextUpdater::ApplyUpdate() {
  Deref(GetComponent<Label>()).SetText(RichTextConverter::ConvertRich(content.Value()));
}

ENGINE_DESCRIBE(RichTextUpdater) {
  type.Base<Component>();
  ENGINE_FIELDS(rawText, useLabelValue, convertTwice, showLabel, applyEscapeChar);
}

void RichTextUpdater::OnStart() {
  // Taken before TryUpdate writes the converted text over it, since the tokens cannot be read back
  // from the result.
  if (useLabelValue) rawText = Deref(GetComponent<Label>()).Text();
  TryUpdate();
  TextUpdaterManager::Instance()->Register(*this);
}

void RichTextUpdater::OnEnable() {
  if (needUpdate) Render();
}

void RichTextUpdater::OnDestroy() {
  if (TextUpdaterManager* manager = TextUpdaterManager::ExistingInstance()) manager->Unregister(*this);
}

// No value and an empty text differ: std::nullopt makes Render return early and leave the label
// alone, while an empty string is converted and written like any other.
void RichTextUpdater::SetRawText(std::optional<std::string> text) {
  rawText = std::move(text);
  TryUpdate();
}

void RichTextUpdater::TryUpdate() {
  needUpdate = true;
  if (Object().IsActive()) Render();
}

void RichTextUpdater::Render() {
  needUpdate = false;
  if (!rawText) return;
  std::string text = RichTextConverter::Convert(*rawText, showLabel, applyEscapeChar);
  // The first pass may put in a localised string that holds tokens of its own; the second pass
  // converts those.
  if (convertTwice) text = RichTextConverter::Convert(text, showLabel, applyEscapeChar);
  Deref(GetComponent<Label>()).SetText(std::move(text));
}

namespace RichTextUpdaterExtension {
namespace {

void SetRaw(Label* label, std::string text, bool convertTwice, bool showLabel, bool applyEscapeChar) {
  if (!label) return;
  // The flags go in before SetRawText, which renders at once on an active label and would
  // otherwise use the old ones.
  RichTextUpdater& updater = GetRichTextUpdater(*label);
  updater.convertTwice = convertTwice;
  updater.showLabel = showLabel;
  updater.applyEscapeChar = applyEscapeChar;
  updater.SetRawText(std::move(text));
}

}  // namespace

void SetMLText(Label* label, MLString text) {
  if (!label) return;
  // A rich text given earlier would come back over this one at the next change of language.
  ClearRichText(label);
  // A label keeps one such updater through repeated calls. Filling content changes nothing on
  // screen by itself, hence the TryUpdate after it.
  auto& updater = label->Object().GetOrAddComponent<MultiLanguageRichTextUpdater>();
  updater.content = std::move(text);
  updater.TryUpdate();
}

void SetMLTexWithRichText(Label* label, std::string_view mlKeyString, std::string_view mlDevText,
                          bool showLabel, bool applyEscapeChar) {
  // Builds one ml token in angle brackets: key "greet" with text "Hello" gives ml:greet|Hello, and
  // without a text just ml:greet, with no bar. It is kept as raw text, so each later render looks
  // the key up again.
  SetRaw(label, fmt::format("<ml:{}{}{}>", mlKeyString, mlDevText.empty() ? "" : "|", mlDevText),
         /*convertTwice=*/true, showLabel, applyEscapeChar);
}

void SetRichText(Label* label, std::string richText, bool showLabel, bool applyEscapeChar) {
  SetRaw(label, std::move(richText), /*convertTwice=*/false, showLabel, applyEscapeChar);
}

RichTextUpdater& GetRichTextUpdater(Label& label) {
  return label.Object().GetOrAddComponent<RichTextUpdater>();
}

void ClearRichText(Label* label) {
  if (auto* updater = label ? label->GetComponent<RichTextUpdater>() : nullptr)
    updater->SetRawText(std::nullopt);
}

}  // namespace RichTextUpdaterExtension

ENGINE_DESCRIBE(MultiLanguageReplacing::LanguageSetting) { ENGINE_FIELDS(langs, sceneObjects); }

ENGINE_DESCRIBE(MultiLanguageReplacing) {
  type.Base<Component>();
  ENGINE_FIELDS(settings);
}

void MultiLanguageReplacing::OnStart() {
  Apply();
  MultiLanguage::Instance()->onLanguageChanged.Subscribe(this, [this] { Apply(); });
}

// Picks the first group that lists the language, else the first with no languages. With groups {A:
// English} and {B: none listed}, French finds no match in A, shows B and hides A. With no default
// group either, shown stays at the end and every group is hidden.
void MultiLanguageReplacing::Apply() {
  const LanguageCode code = MultiLanguage::Instance()->CurrentLanguage()->enumValue;
  const auto lists = [code](const LanguageSetting& setting) {
    return std::ranges::count(setting.langs, code) > 0;
  };
  auto shown = std::ranges::find_if(settings, lists);
  if (shown == settings.end())
    shown = std::ranges::find_if(settings, [](const auto& each) { return each.langs.empty(); });

  // An object that two groups share is hidden by the other one.
  if (shown != settings.end()) {
    for (SceneObject* object : shown->sceneObjects) {
      if (object) object->SetActive(true);
    }
  }
  for (auto setting = settings.begin(); setting != settings.end(); ++setting) {
    // A further group that lists the language is neither shown nor hidden; its objects stay as
    // they are.
    if (setting == shown || lists(*setting)) continue;
    for (SceneObject* object : setting->sceneObjects) {
      if (object) object->SetActive(false);
    }
  }
}

ENGINE_DESCRIBE(DynamicUpdateByLanguage) {
  type.Base<Component>();
  ENGINE_FIELDS(setWidth, setWidthLong, setHeight, setHeightLong);
}
ENGINE_DESCRIBE(DynamicGridSizeByLanguage) { type.Base<DynamicUpdateByLanguage>(); }
ENGINE_DESCRIBE(DynamicRectSizeByLanguage) { type.Base<DynamicUpdateByLanguage>(); }

void DynamicUpdateByLanguage::OnCreate() {
  MultiLanguage::Instance()->onLanguageChanged.Subscribe(this, [this] { TryUpdateByLanguage(); });
}

void DynamicUpdateByLanguage::TryUpdateByLanguage() {
  const Language* language = MultiLanguage::Instance()->CurrentLanguage();
  // The new language is stored before OnLanguageChange runs, because SizeForLanguage reads it
  // there. It starts out null, so the first call goes through, and a repeat of the same language
  // does nothing.
  if (std::exchange(currentLanguage, language) != language) OnLanguageChange();
}

// Each side is chosen by itself. With a present size of (200, 40) and long lengths of 0 and 60, a
// long language gives (200, 60). The present size is the one in force now, so a 0 keeps what the
// previous language set, not the size from before the first change.
Vec2 DynamicUpdateByLanguage::SizeForLanguage(Vec2 present) const {
  const Vec2 size =
      currentLanguage->ShouldUseLongTextUI() ? Vec2(setWidthLong, setHeightLong) : Vec2(setWidth, setHeight);
  return {size.x > 0 ? size.x : present.x, size.y > 0 ? size.y : present.y};
}

void DynamicGridSizeByLanguage::OnCreate() {
  DynamicUpdateByLanguage::OnCreate();
  gridLayout = GetComponent<GridLayout>();
}

void DynamicGridSizeByLanguage::OnLanguageChange() {
  if (gridLayout) gridLayout->cellSize = SizeForLanguage(gridLayout->cellSize);
}

void DynamicRectSizeByLanguage::OnLanguageChange() {
  if (auto* rect = GetComponent<UIRect>()) rect->SetSizeDelta(SizeForLanguage(rect->SizeDelta()));
}

}  // namespace game
