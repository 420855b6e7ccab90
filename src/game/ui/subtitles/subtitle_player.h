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

class SubtitlePlayer;
class SubtitleText;

// One effect of a preset, acting on the label that shows an event of it.
class SubtitleTextEffect {
 public:
  SubtitleTextEffect(Subtitle::EffectData data, SubtitleText& text) : data(std::move(data)), text(&text) {}
  virtual ~SubtitleTextEffect() = default;

  // The flag of an effect's name; 0 for one that no label supports.
  static int GetEffectFunctionFlag(std::string_view name, const std::vector<int>& values = {});
  // None for an effect that has nothing to do.
  static std::shared_ptr<SubtitleTextEffect> CreateEffect(std::string_view name,
                                                          const std::vector<int>& values,
                                                          SubtitleText& label);

  virtual void OnStart() {}
  virtual void OnEnd() {}
  // `start` and `end` are the event's, in seconds.
  virtual void Update(double /*start*/, double /*end*/, double /*time*/) {}

  Subtitle::EffectData data;
  Ref<SubtitleText> text;
};

// Fades in and out over the milliseconds of its two values; a missing one is 0.
class SubtitleTextEffect_Fade : public SubtitleTextEffect {
 public:
  SubtitleTextEffect_Fade(Subtitle::EffectData data, SubtitleText& text);

  void Update(double start, double end, double time) override;
  virtual void SetAlpha(float alpha);

  double fadeInTime = 0, fadeOutTime = 0;  // seconds
};

// Fades by dissolving the glyphs rather than by their alpha.
class SubtitleTextEffect_FireFade final : public SubtitleTextEffect_Fade {
 public:
  using SubtitleTextEffect_Fade::SubtitleTextEffect_Fade;

  void OnEnd() override { SetAlpha(1); }
  void SetAlpha(float alpha) override;
};

// Moves the label by its two values, right and up.
class SubtitleTextEffect_Offset final : public SubtitleTextEffect {
 public:
  SubtitleTextEffect_Offset(Subtitle::EffectData data, SubtitleText& text);
};

// Shows one event of a subtitle, with the effects of its preset.
class SubtitleText final : public Component {
  ENGINE_CLASS(SubtitleText)

  void ApplyPreset(SubtitlePlayer* owner, const Subtitle::TextPreset& wanted);
  void ApplySubtitle(const Subtitle::Event& event);
  // These run the effects' own, in their order. The engine calls OnStart as the label's start hook too,
  // which does no harm: none of the effects does anything as its event starts.
  void OnStart() override;
  void OnUpdate(double time);
  void OnEnd();
  void SetAlpha(float alpha);
  // 1 shows the glyphs whole, 0 dissolves them entirely.
  void SetFireFadeAlpha(float alpha);

  Ref<SubtitlePlayer> player;
  const Subtitle::Event* source = nullptr;
  std::vector<std::shared_ptr<SubtitleTextEffect>> effects;
  Ref<Label> text;
  Vec2 Offset{0};
  Subtitle::TextPreset preset;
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
  SubtitleText* GetPresetText(const Subtitle::TextPreset& preset);
  void ReturnPresetText(const Subtitle::TextPreset& preset, SubtitleText& label);
  SubtitleText* GetPresetTextTemplate(const Subtitle::TextPreset& preset) const;
  SubtitleText* StartPlayText(const Subtitle::Event& event);
  void EndPlayingText(SubtitleText& label);
  const std::vector<Ref<SubtitleText>>& ShownTexts() const { return showingTextInfos; }

  Ref<Transform> presentRoot;
  std::vector<TextTemplateDefine> textTemplates;  // the first is the fallback
  std::vector<FontDefine> fontAssets;

 protected:
  void OnFrame() override;

 private:
  void RemoveShownTexts();

  VideoClock videoPlayer;  // what the player follows of the video: its clock
  std::shared_ptr<const Subtitle> subtitle;
  std::vector<Ref<SubtitleText>> textPools;
  std::vector<Ref<SubtitleText>> showingTextInfos;
  bool showing = false;
};

}  // namespace game
