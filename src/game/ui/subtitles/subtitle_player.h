#pragma once

#include "engine/assets/asset.h"
#include "game/ui/subtitles/subtitle.h"

namespace engine {
class Font;
class Label;
}  // namespace engine

namespace game {

// The effects that a label template supports, as bits.
enum SubtitleFunctionFlag {
  kSubtitleFade = 2,
  kSubtitleFireFade = 4,
  kSubtitleHorizontalFade = 8,
  kSubtitleOffset = 256
};

// Shows one event of a subtitle, with the effects of its preset.
class SubtitleText final : public Component {
  ENGINE_CLASS(SubtitleText)

  // 0 for an unknown effect.
  static int GetEffectFunctionFlag(std::string_view name);

  void ApplyPreset(const Subtitle::TextPreset& wanted);
  void ApplySubtitle(const Subtitle::Event& event);
  void OnUpdate(double time);
  void OnEnd();

  Ref<Label> text;
  const Subtitle::Event* source = nullptr;
  Subtitle::TextPreset preset;

 private:
  Vec2 Offset{0};
};

// Puts the events of a subtitle on screen as the clock of a video passes them.
class SubtitlePlayer final : public Component {
  ENGINE_CLASS(SubtitlePlayer)

  // The video's time in seconds; none while it is not playing.
  using VideoClock = std::function<std::optional<double>()>;

  struct TextTemplateDefine {
    ENGINE_RECORD(TextTemplateDefine)

    int compatibleFlags = 0;
    Ref<SubtitleText> model;
  };

  struct FontDefine {
    ENGINE_RECORD(FontDefine)

    std::string name;
    AssetRef<Font> font;
  };

  void Init(VideoClock videoClock);
  void SetSubtitle(std::shared_ptr<const Subtitle> shown);
  void Play() { showing = true; }
  void Stop();

  static int GetPresetFunctionFlags(const Subtitle::TextPreset& preset);
  AssetRef<Font> GetFont(const std::string& name) const;
  const std::vector<Ref<SubtitleText>>& ShownTexts() const { return showingTextInfos; }

  Ref<Transform> presentRoot;
  std::vector<TextTemplateDefine> textTemplates;  // the first is the fallback
  std::vector<FontDefine> fontAssets;

 protected:
  void OnFrame() override;

 private:
  SubtitleText* GetPresetText(const Subtitle::TextPreset& preset);
  SubtitleText* GetPresetTextTemplate(const Subtitle::TextPreset& preset) const;
  void EndPlayingText(SubtitleText& label);
  void RemoveShownTexts();

  VideoClock clock;
  std::shared_ptr<const Subtitle> subtitle;
  std::vector<Ref<SubtitleText>> textPools;
  std::vector<Ref<SubtitleText>> showingTextInfos;
  bool showing = false;
};

}  // namespace game
