#include "game/services/screens/panel_movie.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/ui/subtitles/subtitle_player.h"

namespace game {

ENGINE_DESCRIBE(PanelMovie) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(rawImage, aspectFitter, videoPlayer, subtitlePlayer, blackOverlayImage, hints);
}

PanelMovie* PanelMovie::PlayMovie(const std::string&, EndAction) { Unwritten("PanelMovie::PlayMovie"); }
PanelMovie* PanelMovie::PlayCharacterMovie(const std::string& characterFile, EndAction onEnd) {
  return PlayMovie("CharacterMovies/" + characterFile, std::move(onEnd));
}
PanelMovie* PanelMovie::PlayEndingMovie(const std::string& endingName, EndAction onEnd) {
  return PlayMovie("EndingMovies/" + endingName, std::move(onEnd));
}
void PanelMovie::Play(const VideoClip*, std::shared_ptr<const Subtitle>, EndAction) {
  Unwritten("PanelMovie::Play");
}
void PanelMovie::Pause() { Unwritten("PanelMovie::Pause"); }
void PanelMovie::Resume() { Unwritten("PanelMovie::Resume"); }
void PanelMovie::OnSkip() { Unwritten("PanelMovie::OnSkip"); }
void PanelMovie::OnTouch() { Unwritten("PanelMovie::OnTouch"); }
void PanelMovie::OnPlayMovieEnd() { Unwritten("PanelMovie::OnPlayMovieEnd"); }
void PanelMovie::TryReset() { Unwritten("PanelMovie::TryReset"); }
void PanelMovie::OnVisible(bool isOpen) { UIPanel::OnVisible(isOpen); }
void PanelMovie::OnInvisible(bool isClose) { UIPanel::OnInvisible(isClose); }
bool PanelMovie::HintsShown() const { return false; }
void PanelMovie::OnInit() {}
void PanelMovie::OnDestroy() {}

}  // namespace game
