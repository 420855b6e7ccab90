#include "game/ui/subtitles/subtitle_player.h"

#include "engine/reflect/type.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/show.h"

namespace game {
namespace {

// `values` are the milliseconds of fading in and out; a missing one is 0.
float FadeAlpha(const std::vector<int>& values, const Subtitle::Event& event, double time) {
  const double fadeInTime = values.size() > 0 ? values[0] / 1000.0 : 0;
  const double fadeOutTime = values.size() > 1 ? values[1] / 1000.0 : 0;
  if (time < event.start + fadeInTime) return static_cast<float>((time - event.start) / fadeInTime);
  if (time > event.end - fadeOutTime) return static_cast<float>((event.end - time) / fadeOutTime);
  return 1;
}

// As "Fade, Offset", or "None".
std::string FlagNames(int flags) {
  static constexpr std::pair<int, std::string_view> kNames[] = {{kSubtitleFade, "Fade"},
                                                                {kSubtitleFireFade, "FireFade"},
                                                                {kSubtitleHorizontalFade, "HorizontalFade"},
                                                                {kSubtitleOffset, "Offset"}};
  std::string names;
  for (const auto& [flag, name] : kNames) {
    if ((flags & flag) != 0) names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names.empty() ? "None" : names;
}

}  // namespace

ENGINE_DESCRIBE(SubtitleText) {
  type.Base<Component>();
  ENGINE_FIELDS(text);
}

int SubtitleText::GetEffectFunctionFlag(std::string_view name) {
  static const OrderedMap<std::string, int> kFlags = {
      {"fad", kSubtitleFade},          {"fade", kSubtitleFade},
      {"fire_fad", kSubtitleFireFade}, {"fire_fade", kSubtitleFireFade},
      {"firefade", kSubtitleFireFade}, {"horizontalfade", kSubtitleHorizontalFade},
      {"offset", kSubtitleOffset}};
  return kFlags.GetOr(ToLower(name));
}

void SubtitleText::ApplyPreset(const Subtitle::TextPreset& wanted) {
  preset = wanted;
  const Canvas* canvas = text->GetRect().GetCanvas();
  const float screenHeight = canvas ? canvas->GetRect().Size().y : 0;
  text->fontSize = preset.fontSize * (preset.fontSize < 0 ? -screenHeight : Subtitle::FontSizeScale);
  text->color = preset.color;
  UIRect::Of(*this).SetAnchors(AlignmentPoint(preset.anchor), AlignmentPoint(preset.anchor));
  for (const auto& [name, values] : preset.effects) {
    if (GetEffectFunctionFlag(name) == kSubtitleOffset && values.size() >= 2)
      Offset = Vec2(values[0], values[1]);
  }
}

void SubtitleText::ApplySubtitle(const Subtitle::Event& event) {
  source = &event;
  text->SetText(event.text);
  const Vec2 inward = 1.f - 2.f * AlignmentPoint(preset.anchor);
  const Vec2 margin(inward.x > 0 ? preset.MarginL : preset.MarginR, preset.MarginV);
  const Vec2 size(text->PreferredWidth(), text->PreferredHeight());
  UIRect::Of(*this).SetAnchoredPosition(inward * (size / 2.f + margin) + Offset);
}

void SubtitleText::OnUpdate(double time) {
  for (const auto& [name, values] : preset.effects) {
    const int flag = GetEffectFunctionFlag(name);
    if (flag == kSubtitleFade) text->SetAlpha(FadeAlpha(values, *source, time));
    if (flag == kSubtitleFireFade) text->dissolve = 1 - FadeAlpha(values, *source, time);
  }
}

void SubtitleText::OnEnd() {
  text->dissolve = 0;
  source = nullptr;
}

ENGINE_DESCRIBE(SubtitlePlayer::TextTemplateDefine) { ENGINE_FIELDS(compatibleFlags, model); }
ENGINE_DESCRIBE(SubtitlePlayer::FontDefine) { ENGINE_FIELDS(name, font); }

ENGINE_DESCRIBE(SubtitlePlayer) {
  type.Base<Component>();
  ENGINE_FIELDS(presentRoot, textTemplates, fontAssets);
}

void SubtitlePlayer::Init(VideoClock videoClock) {
  clock = std::move(videoClock);
  RemoveShownTexts();
}

void SubtitlePlayer::SetSubtitle(std::shared_ptr<const Subtitle> shown) {
  RemoveShownTexts();
  subtitle = std::move(shown);
}

void SubtitlePlayer::Stop() {
  showing = false;
  RemoveShownTexts();
}

void SubtitlePlayer::RemoveShownTexts() {
  for (SubtitleText* label : std::exchange(showingTextInfos, {})) Destroy(&label->Object());
}

void SubtitlePlayer::OnFrame() {
  const std::optional<double> time = showing && subtitle && clock ? clock() : std::nullopt;
  if (!time) return;
  for (const Subtitle::Event& event : subtitle->events) {
    const auto shown = std::ranges::find_if(
        showingTextInfos, [&](const SubtitleText* label) { return label->source == &event; });
    SubtitleText* label = shown == showingTextInfos.end() ? nullptr : shown->Get();
    if (*time < event.start || *time > event.end) {
      if (label) EndPlayingText(*label);
      continue;
    }
    if (!label) {
      label = showingTextInfos.emplace_back(GetPresetText(event.substancePreset));
      label->ApplySubtitle(event);
    }
    label->OnUpdate(*time);
  }
}

SubtitleText* SubtitlePlayer::GetPresetText(const Subtitle::TextPreset& preset) {
  const auto pooled =
      std::ranges::find_if(textPools, [&](const SubtitleText* label) { return label->preset == preset; });
  SubtitleText* label = nullptr;
  if (pooled != textPools.end()) {
    label = *pooled;
    textPools.erase(pooled);
  } else {
    label = Instantiate(GetPresetTextTemplate(preset)->Object(), {.parent = presentRoot})
                .GetComponent<SubtitleText>();
    label->ApplyPreset(preset);
  }
  Show(label, true);
  return label;
}

void SubtitlePlayer::EndPlayingText(SubtitleText& label) {
  label.OnEnd();
  Show(&label, false);
  std::erase(showingTextInfos, &label);
  // The pool keeps one label for each preset; another stays hidden under the root.
  const auto samePreset = [&](const SubtitleText* pooled) { return pooled->preset == label.preset; };
  if (std::ranges::none_of(textPools, samePreset)) textPools.emplace_back(&label);
}

int SubtitlePlayer::GetPresetFunctionFlags(const Subtitle::TextPreset& preset) {
  int flags = 0;
  for (const Subtitle::EffectData& effect : preset.effects)
    flags |= SubtitleText::GetEffectFunctionFlag(effect.name);
  return flags;
}

SubtitleText* SubtitlePlayer::GetPresetTextTemplate(const Subtitle::TextPreset& preset) const {
  const int flags = GetPresetFunctionFlags(preset);
  for (const TextTemplateDefine& define : textTemplates) {
    if ((define.compatibleFlags & flags) == flags) return &*define.model;
  }
  LogWarning("Subtitle text not found: {}", FlagNames(flags));
  return &*textTemplates.at(0).model;
}

AssetRef<Font> SubtitlePlayer::GetFont(const std::string& name) const {
  if (name.empty()) return {};
  const auto found = std::ranges::find(fontAssets, name, &FontDefine::name);
  if (found != fontAssets.end()) return found->font;
  LogWarning("Subtitle font not found: {}", name);
  return {};
}

}  // namespace game
