#pragma once

#include "engine/ui/ui_events.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class AspectFitter;
class Image;
class RawImage;
class VideoClip;
class VideoPlayer;
}  // namespace engine

namespace game {

struct Subtitle;
class SubtitlePlayer;

// Plays one movie full screen with its subtitles: a hero's first run, an ending, or a pick from the gallery.
// The music makes way, the picture comes out of black, back (or holding confirm) skips, and the end fades
// the picture and the movie's sound to black before the video is let go.
class PanelMovie final : public UIPanel, public ClickListener {
  ENGINE_CLASS(PanelMovie)

  using EndAction = std::function<void(PanelMovie*)>;

  static constexpr float DelayControlTime = 0.5f;  // input is ignored this long after the panel shows
  static constexpr float ShowControlTime = 3.0f;   // the hints hide after this long without input
  static constexpr float StartStayBlackTime = 0.25f;
  static constexpr float StartFadeBlackTime = 0.5f;
  static constexpr float EndingFadeBlackTime = 0.8f;

  // None, and nothing opens, when there is no such movie. Without an end action the panel closes itself.
  static PanelMovie* PlayMovie(const std::string& fileName, EndAction onEnd = {});
  static PanelMovie* PlayCharacterMovie(const std::string& characterFile, EndAction onEnd = {});
  static PanelMovie* PlayEndingMovie(const std::string& endingName, EndAction onEnd = {});

  void Play(const VideoClip* clip, std::shared_ptr<const Subtitle> subtitle, EndAction onEnd);
  void Pause();
  void Resume();
  void OnSkip();
  void OnTouch();
  void OnPointerClick(const PointerEvent& event) override;
  void OnPlayMovieEnd();
  // Lets go of the video, once.
  void TryReset();

  void OnVisible(bool isOpen) override;
  void OnInvisible(bool isClose) override;

  bool IsFinished() const { return isFinished; }
  bool IsSkip() const { return isSkip; }
  bool HasReleased() const { return hasReleased; }
  bool HintsShown() const;

  Ref<RawImage> rawImage;
  Ref<AspectFitter> aspectFitter;
  Ref<VideoPlayer> videoPlayer;
  Ref<SubtitlePlayer> subtitlePlayer;
  Ref<Image> blackOverlayImage;

 protected:
  void OnInit() override;
  void OnDestroy() override;

 private:
  Routine StartPlaying();
  static Routine EndingRoutine(Ref<PanelMovie> panel);
  void OnPreUpdate(float frameTime);
  void ShowHints(bool shown);
  void BindHeldSkip();

  float startTimer = 0;
  float showControlTimer = 0;
  EndAction onEnd;
  bool isFinished = false;
  bool isSkip = false;
  bool hasReleased = false;
  bool isPreUpdateAttached = false;
};

}  // namespace game
