#pragma once

#include "game/foundation/singleton.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/prelude.h"

namespace engine {
class GridLayout;
class Label;
}  // namespace engine

namespace game {

// Told of each change of language.
class IMultiLanguageListener {
 public:
  virtual void OnMultiLanguageChanged() = 0;

 protected:
  ~IMultiLanguageListener() = default;
};

class RichTextUpdater;

// Passes on the two things that make a shown text stale: another language, and another kind of input device.
// Updaters stay registered from their first frame until they are destroyed.
class TextUpdaterManager final : public SingletonClass<TextUpdaterManager>, public Referable {
 public:
  TextUpdaterManager();

  // Each is registered once, however often it asks.
  void Register(IMultiLanguageListener& listener);
  void Unregister(IMultiLanguageListener& listener);
  void Register(RichTextUpdater& richTextUpdater);
  void Unregister(RichTextUpdater& richTextUpdater);
  void OnLanguageChanged();
  void OnInputDeviceChanged();

 private:
  OrderedSet<IMultiLanguageListener*> set;
  OrderedSet<RichTextUpdater*> richTextSet;
};

// Shows a localised string on its object and follows the language. While hidden it only notes the change.
class MultiLanguageContentUpdater : public Component, public IMultiLanguageListener {
  ENGINE_CLASS(MultiLanguageContentUpdater)

  void OnMultiLanguageChanged() override { TryUpdate(); }
  void TryUpdate();

  MLString content;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDestroy() override;
  virtual void RealUpdate();
  virtual void ApplyUpdate() {}

 private:
  bool needUpdate = true;
};

// The string is the address of a sprite.
class MultiLanguageImageUpdater final : public MultiLanguageContentUpdater {
  ENGINE_CLASS(MultiLanguageImageUpdater)

 protected:
  void ApplyUpdate() override;
};

class MultiLanguageTextUpdater final : public MultiLanguageContentUpdater {
  ENGINE_CLASS(MultiLanguageTextUpdater)

 protected:
  void ApplyUpdate() override;
};

class MultiLanguageRichTextUpdater final : public MultiLanguageContentUpdater {
  ENGINE_CLASS(MultiLanguageRichTextUpdater)

 protected:
  void ApplyUpdate() override;
};

// Keeps a label's text with its tokens, and converts it again when the language or the input device changes.
class RichTextUpdater final : public Component {
  ENGINE_CLASS(RichTextUpdater)

  const std::optional<std::string>& RawText() const { return rawText; }
  void SetRawText(std::optional<std::string> text);
  void TryUpdate();

  bool useLabelValue = false;  // the label's own text is the raw text
  bool convertTwice = false;
  bool showLabel = false;
  bool applyEscapeChar = false;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Render();

  std::optional<std::string> rawText;
  bool needUpdate = false;
};

// Ways to set a label's text so that it stays right. Each replaces what an earlier one set up; a null label
// is ignored.
namespace RichTextUpdaterExtension {
// Follows the language.
void SetMLText(Label* label, MLString text);
// Follows the language and the input device.
void SetMLTexWithRichText(Label* label, std::string_view mlKeyString, std::string_view mlDevText = {},
                          bool showLabel = false, bool applyEscapeChar = false);
// Follows the input device, and the language within <ml:> tokens.
void SetRichText(Label* label, std::string richText, bool showLabel = false, bool applyEscapeChar = false);
RichTextUpdater& GetRichTextUpdater(Label& label);
// The label keeps what it shows.
void ClearRichText(Label* label);
}  // namespace RichTextUpdaterExtension
using RichTextUpdaterExtension::SetMLText;
using RichTextUpdaterExtension::SetRichText;

// Shows the group of objects that is meant for the current language.
class MultiLanguageReplacing final : public Component {
  ENGINE_CLASS(MultiLanguageReplacing)

  struct LanguageSetting {
    ENGINE_RECORD(LanguageSetting)

    std::vector<LanguageCode> langs;  // empty: the default group
    std::vector<Ref<SceneObject>> sceneObjects;
  };

  std::vector<LanguageSetting> settings;

 protected:
  void OnStart() override;

 private:
  void Apply();
};

// Gives something one size for languages with short texts and another for those with long ones. A length of 0
// keeps the present one.
class DynamicUpdateByLanguage : public Component {
  ENGINE_CLASS(DynamicUpdateByLanguage)

  float setWidth = 0;
  float setWidthLong = 0;
  float setHeight = 0;
  float setHeightLong = 0;

 protected:
  void OnCreate() override;
  void OnStart() override { TryUpdateByLanguage(); }
  virtual void OnLanguageChange() {}
  Vec2 SizeForLanguage(Vec2 present) const;

 private:
  void TryUpdateByLanguage();

  const Language* currentLanguage = nullptr;
};

class DynamicGridSizeByLanguage final : public DynamicUpdateByLanguage {
  ENGINE_CLASS(DynamicGridSizeByLanguage)

 protected:
  void OnCreate() override;
  void OnLanguageChange() override;

 private:
  Ref<GridLayout> gridLayout;
};

class DynamicRectSizeByLanguage final : public DynamicUpdateByLanguage {
  ENGINE_CLASS(DynamicRectSizeByLanguage)

 protected:
  void OnLanguageChange() override;
};

}  // namespace game
