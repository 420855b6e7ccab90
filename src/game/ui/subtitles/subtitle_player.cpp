/*
 * Shows the events of a subtitle as labels that follow a video's clock. Each frame the player
 * compares the time with the range of every event: one that has begun gets a label, pooled or made
 * from a template that supports its effects, and one that is over gives its label back. A label
 * points at its event, and that address is how the player finds the label again, so the subtitle
 * has to outlive its shown labels. Nothing appears until Init has given the clock, SetSubtitle the
 * events and Play the start.
 */
#include "game/ui/subtitles/subtitle_player.h"

#include "engine/reflect/type.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/show.h"

namespace game {
namespace {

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

// Names are compared in lower case, so "Fad" and "fad" give the same flag. The values play no part
// in the choice.
int SubtitleTextEffect::GetEffectFunctionFlag(std::string_view name, const std::vector<int>& /*values*/) {
  static const OrderedMap<std::string, int> kFlags = {
      {"fad", kSubtitleFade},          {"fade", kSubtitleFade},
      {"fire_fad", kSubtitleFireFade}, {"fire_fade", kSubtitleFireFade},
      {"firefade", kSubtitleFireFade}, {"horizontalfade", kSubtitleHorizontalFade},
      {"offset", kSubtitleOffset}};
  return kFlags.GetOr(ToLower(name));
}

std::shared_ptr<SubtitleTextEffect> SubtitleTextEffect::CreateEffect(std::string_view name,
                                                                     const std::vector<int>& values,
                                                                     SubtitleText& label) {
  Subtitle::EffectData data{std::string(name), values};
  switch (GetEffectFunctionFlag(name, values)) {
    case kSubtitleFade: return std::make_shared<SubtitleTextEffect_Fade>(std::move(data), label);
    case kSubtitleFireFade: return std::make_shared<SubtitleTextEffect_FireFade>(std::move(data), label);
    case kSubtitleOffset: return std::make_shared<SubtitleTextEffect_Offset>(std::move(data), label);
    // A horizontal fade ends up here too: its flag counts when a template is chosen, but no effect
    // object drives it.
    default: return nullptr;
  }
}

SubtitleTextEffect_Fade::SubtitleTextEffect_Fade(Subtitle::EffectData data, SubtitleText& text)
    : SubtitleTextEffect(std::move(data), text) {
  // Reads the member, since the parameter of the same name has already been moved from.
  const std::vector<int>& values = this->data.values;
  fadeInTime = values.size() > 0 ? values[0] / 1000.0 : 0;
  fadeOutTime = values.size() > 1 ? values[1] / 1000.0 : 0;
}

// With an event from 10 to 14 s, a fade in of 0.5 s and a fade out of 0.25 s, the alpha is 0.5 at
// 10.25 and 0.4 at 13.9. Where the two fades overlap, the fade in wins. A fade time of 0 is never
// divided by, because the player only calls this between start and end.
void SubtitleTextEffect_Fade::Update(double start, double end, double time) {
  if (time < start + fadeInTime) return SetAlpha(static_cast<float>((time - start) / fadeInTime));
  if (time > end - fadeOutTime) return SetAlpha(static_cast<float>((end - time) / fadeOutTime));
  SetAlpha(1);
}

void SubtitleTextEffect_Fade::SetAlpha(float alpha) {
  if (text) text->SetAlpha(alpha);
}

// The timing is that of the inherited Update, which calls this override. OnEnd calls it with 1, so
// a label goes into the pool with whole glyphs.
void SubtitleTextEffect_FireFade::SetAlpha(float alpha) {
  if (text) text->SetFireFadeAlpha(alpha);
}

SubtitleTextEffect_Offset::SubtitleTextEffect_Offset(Subtitle::EffectData data, SubtitleText& text)
    : SubtitleTextEffect(std::move(data), text) {
  const std::vector<int>& values = this->data.values;
  // Only stored here; ApplySubtitle adds it to the position, so the effects must exist before the
  // event is applied.
  if (values.size() >= 2) text.Offset = Vec2(values[0], values[1]);
}

ENGINE_DESCRIBE(SubtitleText) {
  type.Base<Component>();
  ENGINE_FIELDS(text);
}

void SubtitleText::ApplyPreset(SubtitlePlayer* owner, const Subtitle::TextPreset& wanted) {
  player = owner;
  preset = wanted;
  const Canvas* canvas = text->GetRect().GetCanvas();
  const float screenHeight = canvas ? canvas->GetRect().Size().y : 0;
  // A positive size of 36 becomes 24. A negative one is a share of the canvas height: -0.05 on a
  // canvas 1080 high gives 54, and 0 if the label is under no canvas.
  text->fontSize = preset.fontSize * (preset.fontSize < 0 ? -screenHeight : Subtitle::FontSizeScale);
  text->color = preset.color;
  const Vec2 anchor = Subtitle::AnchorPoints.at(static_cast<size_t>(preset.anchor));
  UIRect::Of(*this).SetAnchors(anchor, anchor);
  effects.clear();
  for (const auto& [name, values] : preset.effects) {
    if (auto effect = SubtitleTextEffect::CreateEffect(name, values, *this))
      effects.push_back(std::move(effect));
  }
}

// Relies on ApplyPreset having run, for the anchor and the Offset. The text is set before it is
// measured, as the position depends on its size.
void SubtitleText::ApplySubtitle(const Subtitle::Event& event) {
  source = &event;
  text->SetText(event.text);
  // Points from the anchor into the screen: the top left (0, 1) gives (1, -1). A text of 200 by 40
  // with margins 10 and 20 then goes to (110, -40), plus Offset. On a centred axis this is 0, so
  // the margin has no effect there.
  const Vec2 inward = 1.f - 2.f * Subtitle::AnchorPoints.at(static_cast<size_t>(preset.anchor));
  const Vec2 margin(inward.x > 0 ? preset.MarginL : preset.MarginR, preset.MarginV);
  const Vec2 size(text->PreferredWidth(), text->PreferredHeight());
  UIRect::Of(*this).SetAnchoredPosition(inward * (size / 2.f + margin) + Offset);
}

void SubtitleText::OnStart() {
  // The loop runs over a copy, whose shared pointers keep the effects alive even if the list
  // changes meanwhile.
  for (const auto& effect : std::vector(effects)) effect->OnStart();
}

void SubtitleText::OnUpdate(double time) {
  // Needs a source, so it may run only between ApplySubtitle and the end of EndPlayingText.
  for (const auto& effect : std::vector(effects)) effect->Update(source->start, source->end, time);
}

void SubtitleText::OnEnd() {
  for (const auto& effect : std::vector(effects)) effect->OnEnd();
}

void SubtitleText::SetAlpha(float alpha) { text->SetAlpha(alpha); }

void SubtitleText::SetFireFadeAlpha(float alpha) { text->dissolve = 1 - alpha; }

ENGINE_DESCRIBE(SubtitlePlayer::TextTemplateDefine) { ENGINE_FIELDS(compatibleFlags, model); }
ENGINE_DESCRIBE(SubtitlePlayer::FontDefine) { ENGINE_FIELDS(name, font); }

ENGINE_DESCRIBE(SubtitlePlayer) {
  type.Base<Component>();
  ENGINE_FIELDS(presentRoot, textTemplates, fontAssets);
}

void SubtitlePlayer::Init(VideoClock videoClock) {
  videoPlayer = std::move(videoClock);
  textPools.clear();
  showingTextInfos.clear();
}

void SubtitlePlayer::SetSubtitle(std::shared_ptr<const Subtitle> shown) {
  // A line of the last subtitle belongs to none of the new one's events, and would never be taken away.
  RemoveShownTexts();
  // Comes after the removal because this may free the old subtitle, whose events the labels point
  // at.
  subtitle = std::move(shown);
}

void SubtitlePlayer::Stop() {
  // The subtitle, the clock and the pool are kept, so Play alone is enough to go on.
  showing = false;
  RemoveShownTexts();
}

void SubtitlePlayer::RemoveShownTexts() {
  // These labels are destroyed, not pooled, and their effects get no OnEnd.
  for (SubtitleText* label : std::exchange(showingTextInfos, {})) Destroy(&label->Object());
}

void SubtitlePlayer::OnFrame() {
  const std::optional<double> time = showing && subtitle && videoPlayer ? videoPlayer() : std::nullopt;
  // While the clock gives no time, the labels on screen stay as they are.
  if (!time) return;
  for (const Subtitle::Event& event : subtitle->events) {
    const auto shown = std::ranges::find_if(
        showingTextInfos, [&](const SubtitleText* label) { return label->source == &event; });
    SubtitleText* label = shown == showingTextInfos.end() ? nullptr : shown->Get();
    if (*time < event.start || *time > event.end) {
      if (label) {
        EndPlayingText(*label);
        std::erase(showingTextInfos, label);
      }
      continue;
    }
    if (!label) label = showingTextInfos.emplace_back(StartPlayText(event));
    // Runs in the frame the label appears as well, so a fade sets its first alpha at once.
    label->OnUpdate(*time);
  }
}

SubtitleText* SubtitlePlayer::GetPresetText(const Subtitle::TextPreset& preset) {
  // A pooled label already has this look, so only a new one needs ApplyPreset. It leaves the pool
  // here, which keeps two events from sharing it.
  const auto pooled =
      std::ranges::find_if(textPools, [&](const SubtitleText* label) { return label->preset == preset; });
  SubtitleText* label = nullptr;
  if (pooled != textPools.end()) {
    label = *pooled;
    textPools.erase(pooled);
  } else {
    label = Instantiate(GetPresetTextTemplate(preset)->Object(), {.parent = presentRoot})
                .GetComponent<SubtitleText>();
    // Done once the label is under the root, since a negative font size needs the canvas above it.
    label->ApplyPreset(this, preset);
  }
  Show(label, true);
  return label;
}

void SubtitlePlayer::ReturnPresetText(const Subtitle::TextPreset& preset, SubtitleText& label) {
  Show(&label, false);
  // The pool keeps one label for each preset; another stays hidden under the root.
  const auto samePreset = [&](const SubtitleText* pooled) { return pooled->preset == preset; };
  if (std::ranges::none_of(textPools, samePreset)) textPools.emplace_back(&label);
}

SubtitleText* SubtitlePlayer::StartPlayText(const Subtitle::Event& event) {
  SubtitleText* label = GetPresetText(event.GetSubstancePreset());
  label->ApplySubtitle(event);
  label->OnStart();
  return label;
}

void SubtitlePlayer::EndPlayingText(SubtitleText& label) {
  label.OnEnd();
  // The preset is read through the source, which is why the source is cleared last.
  ReturnPresetText(label.source ? label.source->GetSubstancePreset() : label.preset, label);
  label.source = nullptr;
}

int SubtitlePlayer::GetPresetFunctionFlags(const Subtitle::TextPreset& preset) {
  int flags = 0;
  for (const Subtitle::EffectData& effect : preset.effects)
    flags |= SubtitleTextEffect::GetEffectFunctionFlag(effect.name, effect.values);
  return flags;
}

SubtitleText* SubtitlePlayer::GetPresetTextTemplate(const Subtitle::TextPreset& preset) const {
  const int flags = GetPresetFunctionFlags(preset);
  for (const TextTemplateDefine& define : textTemplates) {
    // A template must support all the wanted effects. Fade with offset is 2 | 256 = 258, which
    // fits a template with 262 but not one with 6. The first match wins, and a preset without
    // effects takes the first template.
    if ((define.compatibleFlags & flags) == flags) return &*define.model;
  }
  LogWarning("Subtitle text not found: {}", FlagNames(flags));
  return &*textTemplates.at(0).model;
}

AssetRef<Font> SubtitlePlayer::GetFont(const std::string& name) const {
  // No name means no font was asked for, so nothing is logged.
  if (name.empty()) return {};
  const auto found = std::ranges::find(fontAssets, name, &FontDefine::name);
  if (found != fontAssets.end()) return found->font;
  LogWarning("Subtitle font not found: {}", name);
  return {};
}

}  // namespace game
