/*
 * Plays a movie clip with subtitles on a panel of its own, from black and back to black. PlayMovie
 * finds the clip, pushes the panel and calls Play, which resets the state and starts a routine
 * that begins playback after a short wait. The clip's end and a held confirm both set isFinished,
 * call the end action and start the closing fade, after which TryReset releases the video. A
 * callback from the host runs before each update while the panel is visible and decides when the
 * control hints show. Timing uses unscaled time, so the game's time scale does not affect it.
 */
#include "game/services/screens/panel_movie.h"

#include "engine/reflect/type.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/flow/game.h"
#include "game/flow/game_host_component.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/services/show_app_version.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/subtitles/subtitle_player.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kMusicFadeOutTime = 0.5f;
// The movie's sound stands out a little from the effects' volume, which it follows.
constexpr float kMovieVolumeBoost = 1.25f;

}  // namespace

ENGINE_DESCRIBE(PanelMovie) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(rawImage, aspectFitter, videoPlayer, subtitlePlayer, blackOverlayImage);
}

PanelMovie* PanelMovie::PlayMovie(const std::string& fileName, EndAction onEnd) {
  std::shared_ptr<const Subtitle> subtitle;
  // The clip is looked up before a panel is requested, so an unknown name returns null without
  // opening anything.
  const VideoClip* clip = ResourceManager::GetMovieAndSubtitle(fileName, subtitle);
  if (!clip) return nullptr;
  UIController* ui = UIController::Instance();
  auto* panel = ui ? ui->GetNewPanel<PanelMovie>(PanelType::Movie) : nullptr;
  if (!panel) return nullptr;
  // Pushed before Play, because Play starts a routine on the panel and an inactive panel starts
  // none.
  panel->Push();
  if (!onEnd) onEnd = [](PanelMovie* movie) { movie->Pop(); };
  panel->Play(clip, std::move(subtitle), std::move(onEnd));
  return panel;
}

PanelMovie* PanelMovie::PlayCharacterMovie(const std::string& characterFile, EndAction onEnd) {
  return PlayMovie("CharacterMovies/" + characterFile, std::move(onEnd));
}

PanelMovie* PanelMovie::PlayEndingMovie(const std::string& endingName, EndAction onEnd) {
  return PlayMovie("EndingMovies/" + endingName, std::move(onEnd));
}

void PanelMovie::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("PanelMovie");
  layer.ManualShowHint = true;
  // Only a held confirm skips, so that no stray press ends a movie that is seen once.
  BindHeldSkip();
  // Back on top after being covered, the navigator would put the hints up again; they wait for input.
  layer.onReturn = [this] { ShowHints(false); };
  if (videoPlayer && subtitlePlayer) {
    // The subtitles take their time from the video itself, so they stay in step when it pauses or
    // changes speed. Without a player or clip, as after TryReset, there is no time to give. The
    // Ref is captured by value and so can be tested after the player is destroyed.
    subtitlePlayer->Init([player = Ref<VideoPlayer>(videoPlayer)]() -> std::optional<double> {
      if (!player || !player->Clip()) return std::nullopt;
      return player->Time();
    });
  }
}

void PanelMovie::Play(const VideoClip* clip, std::shared_ptr<const Subtitle> subtitle, EndAction action) {
  if (!videoPlayer) return;
  videoPlayer->SetTargetTexture(nullptr);
  videoPlayer->SetClip(clip);
  if (subtitlePlayer) subtitlePlayer->SetSubtitle(std::move(subtitle));
  onEnd = std::move(action);
  AudioManager::MainBgmFadeOut(kMusicFadeOutTime);
  if (rawImage) rawImage->color = Color::Black();
  if (blackOverlayImage) blackOverlayImage->SetAlpha(1);
  ShowHints(false);
  // The flags are cleared before the routine starts, because StartPlaying gives up when it finds
  // either isFinished or hasReleased set by an earlier movie.
  isFinished = false;
  isSkip = false;
  hasReleased = false;
  const DebugSettings& debug = DebugSettings::Instance();
  // The normal speed is written too, so an override used for one movie does not carry over to the
  // next.
  videoPlayer->playbackSpeed = debug.overridePlayMovieSpeed ? debug.playMovieSpeed : 1;
  StartRoutine(StartPlaying());
}

Routine PanelMovie::StartPlaying() {
  co_await RealSeconds{StartStayBlackTime};
  // A skip or a close during the black wait ends things here, and playback never starts.
  if (!videoPlayer || hasReleased || isFinished) co_return;
  const int width = videoPlayer->Width();
  const int height = videoPlayer->Height();
  // The height check avoids a division by zero. A 1920 by 1080 clip gives a ratio of about 1.78.
  if (aspectFitter && height > 0) {
    aspectFitter->mode = AspectMode::FitInParent;
    aspectFitter->ratio = static_cast<float>(width) / static_cast<float>(height);
  }
  auto texture = std::make_shared<Texture>(width, height);
  texture->name = "MovieTexture";
  if (rawImage) rawImage->texture = texture;
  videoPlayer->SetTargetTexture(texture);
  // Clamped because the boost can pass full volume: an effects volume of 0.6 gives 0.75, while 0.9
  // would give 1.125 and becomes 1.
  videoPlayer->SetDirectAudioVolume(0, Clamp01(AudioManager::SfxVolume() * kMovieVolumeBoost));
  // Removing any earlier subscription first keeps a panel that plays a second movie from handling
  // its end twice.
  videoPlayer->loopPointReached.Unsubscribe(this);
  videoPlayer->loopPointReached.Subscribe(this, [this](VideoPlayer*) { OnPlayMovieEnd(); });
  videoPlayer->Play();
  if (subtitlePlayer) subtitlePlayer->Play();
  if (rawImage) rawImage->color = Color::White();
  // The picture is already white and playing beneath the opaque overlay, so fading the overlay out
  // is what reveals it.
  if (blackOverlayImage) Tweens::Alpha(*blackOverlayImage, 0, StartFadeBlackTime).SetUnscaled();
}

void PanelMovie::OnPlayMovieEnd() {
  if (isFinished) return;
  // Set before the end action, which may pop the panel: OnInvisible would otherwise log that it
  // closed in mid-movie. It also makes whichever comes first, the end or a skip, the one that
  // counts.
  isFinished = true;
  if (onEnd) onEnd(this);
  if (videoPlayer) videoPlayer->Pause();
  // The fade runs on the host, so it does not depend on the panel staying active after the end
  // action.
  if (GameHostComponent* host = GameHostComponent::Instance()) host->StartRoutine(EndingRoutine(this));
}

void PanelMovie::OnSkip() {
  if (isFinished) return;
  isFinished = true;
  // Set before the end action, so that the action can tell a skip from a natural end through
  // IsSkip. Unlike the natural end, a skip does not pause the video, which plays on under the
  // fade.
  isSkip = true;
  if (onEnd) onEnd(this);
  if (GameHostComponent* host = GameHostComponent::Instance()) host->StartRoutine(EndingRoutine(this));
}

Routine PanelMovie::EndingRoutine(Ref<PanelMovie> panel) {
  // Read once, so each step scales the starting volume instead of the value already lowered by the
  // step before.
  const float volume = panel && panel->videoPlayer ? panel->videoPlayer->GetDirectAudioVolume(0) : 0;
  float elapsed = 0;
  // The panel is tested again after each frame's wait, since it may be destroyed or released
  // meanwhile. If the end action closes it, TryReset has already run and the fade stops early.
  while (elapsed < EndingFadeBlackTime && panel && !panel->hasReleased) {
    elapsed += Clock::UnscaledDeltaTime();
    // After 0.2 of the 0.8 seconds this is 0.25: the overlay is a quarter opaque and the sound at
    // three quarters of its start. The cap holds the last frame at 1 when it overshoots.
    const float shown = std::min(elapsed / EndingFadeBlackTime, 1.0f);
    if (panel->blackOverlayImage) panel->blackOverlayImage->SetAlpha(shown);
    if (panel->videoPlayer) panel->videoPlayer->SetDirectAudioVolume(0, volume * (1 - shown));
    co_await NextFrame{};
  }
  if (panel) panel->TryReset();
}

void PanelMovie::TryReset() {
  // Both the end of the fade and the closing of the panel come here. The second call does nothing.
  if (hasReleased) return;
  hasReleased = true;
  if (videoPlayer) {
    videoPlayer->Stop();
    videoPlayer->SetClip(nullptr);
    videoPlayer->SetTargetTexture(nullptr);
  }
  if (rawImage) rawImage->texture = nullptr;
  if (subtitlePlayer) subtitlePlayer->Stop();
  LogInfo("Video Released");
}

void PanelMovie::Pause() {
  if (videoPlayer) videoPlayer->Pause();
}

void PanelMovie::Resume() {
  if (videoPlayer) videoPlayer->Resume();
}

void PanelMovie::BindHeldSkip() {
  BaseLayer().BindHoldCmd(InputCmd::Confirm, UIAction([this] { OnSkip(); }), {}, MLString(MLKey::ctrl_skip));
}

void PanelMovie::OnVisible(bool isOpen) {
  UIPanel::OnVisible(isOpen);
  // The flag prevents a second subscription when the panel becomes visible again without having
  // been hidden in between.
  if (GameHostComponent* host = GameHostComponent::Instance(); host && !isPreUpdateAttached) {
    host->OnBeforeUpdateCallback.Subscribe(this, [this](float frameTime) { OnPreUpdate(frameTime); });
    isPreUpdateAttached = true;
  }
  // The delay on input starts over each time the panel appears, also when it returns from being
  // covered.
  startTimer = 0;
  ShowHints(false);
  if (!isOpen && !isFinished) Resume();
}

void PanelMovie::OnInvisible(bool isClose) {
  UIPanel::OnInvisible(isClose);
  if (GameHostComponent* host = GameHostComponent::Instance()) host->OnBeforeUpdateCallback.Unsubscribe(this);
  isPreUpdateAttached = false;
  // Closing releases the video at once, even in mid-movie, whereas being covered just pauses it so
  // that OnVisible can resume it.
  if (isClose) {
    if (!isFinished) LogError("Panel closed while video is playing.");
    TryReset();
  } else if (!isFinished) {
    Pause();
  }
}

void PanelMovie::OnDestroy() {
  // The callback captures this panel, so it is removed here as well, in case the panel is
  // destroyed without going through OnInvisible.
  if (GameHostComponent* host = GameHostComponent::Instance()) host->OnBeforeUpdateCallback.Unsubscribe(this);
  UIPanel::OnDestroy();
}

void PanelMovie::OnPreUpdate(float) {
  const float frameTime = Clock::UnscaledDeltaTime();
  startTimer += frameTime;
  // With a delay of 0.5 seconds, input read here at 0.3 is ignored and at 0.6 brings up the hints.
  if (startTimer <= DelayControlTime) return;
  const InputController* input = InputController::Instance();
  // Continued input resets the hide timer every frame, so the hints stay up until 3 seconds have
  // passed without any.
  if (input && input->AnyInput()) return OnTouch();
  if (!HintsShown()) return;
  showControlTimer += frameTime;
  if (showControlTimer > ShowControlTime) ShowHints(false);
}

void PanelMovie::OnTouch() {
  showControlTimer = 0;
  ShowHints(true);
}

void PanelMovie::OnPointerClick(const PointerEvent&) { OnTouch(); }

bool PanelMovie::HintsShown() const { return uiActionHints && uiActionHints->Visible(); }

void PanelMovie::ShowHints(bool shown) {
  if (!uiActionHints) return;
  uiActionHints->SetVisible(shown);
  // A long line reaches under the hints at the bottom: while they show, the lines stand above them.
  if (!subtitlePlayer) return;
  UIRect& panel = UIRect::Of(*this);
  UIRect& lines = UIRect::Of(*subtitlePlayer);
  // The hints' top edge is measured in the panel's own space, from its bottom edge. With the
  // panel's bottom at -540 and the hints' top at -460, the subtitles start 80 units up; with the
  // hints hidden they return to 0.
  const float clear =
      shown ? UIRect::Of(*uiActionHints).BoundsIn(panel).Max().y - panel.LocalBounds().Min().y : 0;
  // Just the bottom offset changes. The floor of 0 keeps the lines from moving below the panel
  // when the hints lie under its edge.
  lines.SetOffsets(Vec2(lines.OffsetMin().x, std::max(clear, 0.f)), lines.OffsetMax());
}

}  // namespace game
