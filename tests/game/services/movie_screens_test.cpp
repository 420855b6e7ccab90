#include <gmock/gmock.h>

#include "engine/core/clock.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/change_log.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/input/options/options.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/level_entry.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/services/bridge/analytics_helper.h"
#include "game/services/screens/panel_change_log.h"
#include "game/services/screens/panel_gallery.h"
#include "game/services/screens/panel_movie.h"
#include "game/services/show_app_version.h"
#include "game/storage/account_manager.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/panel_start.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/run/panels/panel_run_end.h"
#include "game/ui/subtitles/subtitle_player.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using MovieScreens = MenuTest;

float Volume(PanelMovie& movie) { return movie.videoPlayer->GetDirectAudioVolume(0); }

// The whole life of a movie: out of black after a pause, hints only after a moment, a held confirm that skips
// once, the sound fading with the picture, and the video let go at the end.
TEST_F(MovieScreens, AMovieFadesInSkipsOnceAndFadesOutWithItsSound) {
  EXPECT_EQ(PanelMovie::PlayMovie("EndingMovies/NoSuchEnding"), nullptr);
  EXPECT_EQ(Top(), PanelType::Start);

  int ends = 0;
  PanelMovie* movie = PanelMovie::PlayEndingMovie("Ending1", [&](PanelMovie* shown) {
    ++ends;
    shown->Pop();
  });
  ASSERT_TRUE(movie);
  StepSeconds(0.1f);
  EXPECT_EQ(Top(), PanelType::Movie);
  EXPECT_EQ(movie->videoPlayer->Time(), 0) << "the screen stays black a moment first";
  EXPECT_FLOAT_EQ(movie->blackOverlayImage->Alpha(), 1);
  Press(InputCmd::Action1);
  EXPECT_FALSE(movie->HintsShown()) << "input in the first half second shows nothing";

  StepSeconds(1);
  EXPECT_GT(movie->videoPlayer->Time(), 0.5);
  EXPECT_FLOAT_EQ(movie->blackOverlayImage->Alpha(), 0);
  EXPECT_FLOAT_EQ(Volume(*movie), std::min(1.f, AudioManager::SfxVolume() * 1.25f));
  EXPECT_FALSE(movie->subtitlePlayer->ShownTexts().empty()) << "the first line is up after a second";
  Press(InputCmd::Action1);
  EXPECT_TRUE(movie->HintsShown());
  StepSeconds(PanelMovie::ShowControlTime + 0.1f);
  EXPECT_FALSE(movie->HintsShown());

  Hold(InputCmd::Confirm, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(movie->IsSkip());
  EXPECT_TRUE(movie->HasReleased()) << "the end action closed it, which lets go of the video at once";
  movie->OnPlayMovieEnd();
  EXPECT_EQ(ends, 1) << "an end after a skip does nothing";
  EXPECT_EQ(Top(), PanelType::Start);
}

// A key pressed once the movie may be skipped brings its hints up, in either language: the held confirm
// skips; a short press of confirm only brings the hints back.
TEST_F(MovieScreens, AMoviesSkipHintsNameTheHold) {
  for (const Language* language : {Language::En(), Language::Sc()}) {
    SCOPED_TRACE(language->shortKey);
    MultiLanguage::Instance()->SetLanguage(language);
    PanelMovie* movie = PanelMovie::PlayCharacterMovie("Halden", [](PanelMovie* shown) { shown->Pop(); });
    ASSERT_TRUE(movie);
    StepSeconds(PanelMovie::DelayControlTime + PanelMovie::StartFadeBlackTime + 0.2f);
    EXPECT_FALSE(movie->HintsShown()) << "the hints wait for a key";
    Press(InputCmd::Action1);
    EXPECT_TRUE(movie->HintsShown());
    // The subtitle stands clear of the hints, however long its line.
    const float hintsTop = UIRect::Of(*movie->uiActionHints).WorldBounds().Max().y;
    EXPECT_FALSE(movie->subtitlePlayer->ShownTexts().empty());
    for (const SubtitleText* line : movie->subtitlePlayer->ShownTexts())
      EXPECT_GE(line->text->GetRect().WorldBounds().Min().y, hintsTop) << line->text->Text();
    std::vector<std::string> held;
    for (const UIActionHints::HintInfo& hint : movie->uiActionHints->Hints()) {
      if (hint.target.target.cmd == InputCmd::Confirm) held.push_back(hint.description.Value());
    }
    EXPECT_THAT(held, testing::ElementsAre(MLString(MLKey::ctrl_skip).Value()));
    Press(InputCmd::Confirm);
    EXPECT_FALSE(movie->IsSkip()) << "a tap of confirm is not the hold";
    Hold(InputCmd::Confirm, 1);
    EXPECT_TRUE(movie->IsSkip());
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The ending's fade: the overlay darkens and the sound falls together, linearly, over 0.8 s.
TEST_F(MovieScreens, TheEndingFadeDarkensAsTheSoundFalls) {
  PanelMovie* movie = PanelMovie::PlayCharacterMovie("Halden", [](PanelMovie*) {});
  ASSERT_TRUE(movie);
  StepSeconds(1);
  const float start = Volume(*movie);
  ASSERT_GT(start, 0);
  movie->OnSkip();
  StepSeconds(PanelMovie::EndingFadeBlackTime / 2);
  const float dark = movie->blackOverlayImage->Alpha();
  EXPECT_NEAR(dark, 0.5f, 0.05f);
  EXPECT_NEAR(Volume(*movie), start * (1 - dark), 0.01f);
  StepSeconds(PanelMovie::EndingFadeBlackTime);
  EXPECT_TRUE(movie->HasReleased());
  EXPECT_EQ(movie->videoPlayer->Clip(), nullptr);
}

// A skip while the picture still fades in darkens it as any other: the fade-in gives way to the ending's.
TEST_F(MovieScreens, ASkipDuringTheFadeInDarkensAsTheEnding) {
  PanelMovie* movie = PanelMovie::PlayCharacterMovie("Halden", [](PanelMovie*) {});
  ASSERT_TRUE(movie);
  StepSeconds(PanelMovie::StartFadeBlackTime / 5);
  ASSERT_GT(movie->blackOverlayImage->Alpha(), 0.5f) << "still fading in";
  movie->OnSkip();
  StepSeconds(PanelMovie::EndingFadeBlackTime / 2);
  EXPECT_NEAR(movie->blackOverlayImage->Alpha(), 0.5f, 0.05f);
  StepSeconds(PanelMovie::EndingFadeBlackTime * 0.4f);
  EXPECT_GT(movie->blackOverlayImage->Alpha(), 0.8f) << "dark as it ends";
}

// Covered, a movie waits; uncovered, it goes on; closed while it plays, it is let go without its end action.
TEST_F(MovieScreens, ClosingAPlayingMovieLetsItGoWithoutItsEndAction) {
  ExpectError("Panel closed while video is playing.");
  bool ended = false;
  PanelMovie* movie = PanelMovie::PlayEndingMovie("Ending2", [&](PanelMovie*) { ended = true; });
  ASSERT_TRUE(movie);
  StepSeconds(1);
  UIPanel* cover = UI().OpenPanel(PanelType::Options);
  ASSERT_TRUE(cover);
  Settle();
  const double shown = movie->videoPlayer->Time();
  EXPECT_TRUE(movie->videoPlayer->IsPaused());
  StepSeconds(1);
  EXPECT_EQ(movie->videoPlayer->Time(), shown);
  cover->Pop();
  Settle();
  EXPECT_TRUE(movie->videoPlayer->IsPlaying());
  EXPECT_FALSE(movie->HintsShown());
  StepSeconds(0.6f);
  EXPECT_GT(movie->videoPlayer->Time(), shown);
  Press(InputCmd::Action1);
  EXPECT_TRUE(movie->HintsShown()) << "input brings them back";
  movie->Pop();
  Settle();
  EXPECT_TRUE(movie->HasReleased());
  EXPECT_FALSE(ended);
}

// A hitch of seconds as a movie opens shows no more than its first moments.
TEST_F(MovieScreens, AHitchAsAMovieOpensSkipsNothing) {
  int ends = 0;
  PanelMovie* movie = PanelMovie::PlayCharacterMovie("Halden", [&](PanelMovie* shown) {
    ++ends;
    shown->Pop();
  });
  ASSERT_TRUE(movie);
  StepSeconds(PanelMovie::StartStayBlackTime + 0.05f);
  engine::Clock::Simulate(5);
  Step();
  engine::Clock::Simulate(1.0 / 60);
  EXPECT_LT(movie->videoPlayer->Time(), 0.5) << "a long frame skips nothing";
  StepSeconds(2);
  movie->OnSkip();
  Settle();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Top(), PanelType::Start);
}

// The movie's sound follows the effects' volume with a little boost, never past full.
TEST_F(MovieScreens, TheMovieSoundFollowsTheEffectsVolume) {
  for (const auto& [steps, expected] : {std::pair(10, 1.0f), {8, 0.9f}, {4, 0.45f}, {0, 0.0f}}) {
    Options::SetValue(Options::Item::SfxVolume, Options::ValueStruct(steps));
    PanelMovie* movie = PanelMovie::PlayEndingMovie("Ending1", [](PanelMovie* shown) { shown->Pop(); });
    ASSERT_TRUE(movie);
    StepSeconds(PanelMovie::StartStayBlackTime + 0.1f);
    EXPECT_NEAR(Volume(*movie), expected, 1e-4) << "effects at " << AudioManager::SfxVolume();
    movie->OnSkip();
    Settle();
  }
}

std::vector<GalleryItemState> States() {
  std::vector<GalleryItemState> states;
  for (const auto& item : PanelGallery::GetGalleryElements()) states.push_back(item->state);
  return states;
}

// Every hero's movie, then the two endings, each locked until it has been earned; the cells show it.
TEST_F(MovieScreens, TheGalleryLocksTheEndingsUntilTheyAreEarned) {
  using enum GalleryItemState;
  const auto items = PanelGallery::GetGalleryElements();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0]->resPath, "CharacterMovies/Halden");
  EXPECT_EQ(items[0]->name, "Halden (Introduction)");
  EXPECT_EQ(items[4]->name, "?");
  EXPECT_EQ(items[5]->resPath, "EndingMovies/Ending2");
  EXPECT_EQ(States(), (std::vector{Normal, Normal, Normal, Normal, ToBeUnlocked, ToBeUnlocked}));

  Game::Statistics().CommonRecord(RecordItem::CharacterWin, 1, 1, 1);
  EXPECT_EQ(States()[4], Normal);
  EXPECT_EQ(States()[5], ToBeUnlocked);
  Game::Statistics().CommonRecord(RecordItem::CharacterLevelPassed, 2, 407, 1);
  EXPECT_EQ(States()[5], Normal);
  EXPECT_EQ(PanelGallery::GetGalleryElements()[5]->name, "Final ending: Dawn over the Mere");
}

TEST_F(MovieScreens, TheGalleryAnswersALockedPickAndPlaysAnOpenOne) {
  auto* gallery = UI().OpenPanel<PanelGallery>(PanelType::Gallery);
  ASSERT_TRUE(gallery);
  Settle();
  ASSERT_EQ(gallery->Elements().size(), 6u);
  GalleryElement& locked = *gallery->Elements()[5];
  EXPECT_TRUE(locked.lockObj->IsActive());
  EXPECT_FALSE(locked.videoPlayObj->IsActive());
  ASSERT_TRUE(locked.videoThumbnail->sprite.Get());
  EXPECT_TRUE(locked.videoThumbnail->sprite.Address().ends_with("Ending2_img_gray.png"));
  GalleryElement& open = *gallery->Elements()[1];
  EXPECT_FALSE(open.lockObj->IsActive());
  EXPECT_TRUE(open.videoThumbnail->sprite.Address().ends_with("Vessa_img.png"));

  gallery->PresentElement(&locked);
  Settle();
  EXPECT_EQ(Top(), PanelType::Gallery);
  gallery->PresentElement(&open);
  Settle();
  EXPECT_EQ(Top(), PanelType::Movie);
  auto* movie = UI().GetOpeningPanel<PanelMovie>(PanelType::Movie);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->videoPlayer->Clip()->address, "Videos/CharacterMovies/Vessa.mp4");
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Gallery; }, 25))
      << "the movie closes itself at its end";
}

// A movie without its pictures shows a black card; a locked one keeps its lock and no play mark.
TEST_F(MovieScreens, AGalleryCellWithoutAPictureIsBlack) {
  auto* gallery = UI().OpenPanel<PanelGallery>(PanelType::Gallery);
  ASSERT_TRUE(gallery);
  Settle();
  GalleryElement& cell = *gallery->Elements()[0];
  auto missing = std::make_shared<GalleryItemInfo>();
  missing->name = "?";
  missing->resPath = "EndingMovies/NoSuchEnding";
  missing->state = GalleryItemState::ToBeUnlocked;
  cell.Init(missing);
  EXPECT_EQ(cell.videoThumbnail->sprite.Get(), nullptr);
  EXPECT_EQ(cell.videoThumbnail->color, Color::Black());
  EXPECT_TRUE(cell.lockObj->IsActive());
  EXPECT_FALSE(cell.videoPlayObj->IsActive());
  EXPECT_EQ(cell.nameText->Text(), "?");
}

// Stepping wraps: back from the first cell is the last one, which answers its lock instead of playing.
TEST_F(MovieScreens, SteppingBackFromTheFirstItemReachesTheLast) {
  auto* gallery = UI().OpenPanel<PanelGallery>(PanelType::Gallery);
  ASSERT_TRUE(gallery);
  Settle();
  const UIIndex& index = Deref(UIIndex::Instance());
  gallery->PresentNext(-1);
  EXPECT_FALSE(index.infoTextRoot->IsActive()) << "nothing is presented yet";

  gallery->PresentElement(gallery->Elements()[0].Get());
  Settle();
  auto* movie = UI().GetOpeningPanel<PanelMovie>(PanelType::Movie);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->videoPlayer->Clip()->address, "Videos/CharacterMovies/Halden.mp4");
  movie->OnSkip();
  Settle();
  ASSERT_EQ(Top(), PanelType::Gallery);

  gallery->PresentNext(-1);
  Settle();
  EXPECT_EQ(Top(), PanelType::Gallery) << "the last item, the second ending, is locked";
  ASSERT_TRUE(index.infoTextRoot->IsActive());
  EXPECT_EQ(index.infoText->Text(), MLString(MLKey::ui_gallery_toBeUnlockedMsg).Value());
  gallery->PresentNext(1);
  Settle();
  movie = UI().GetOpeningPanel<PanelMovie>(PanelType::Movie);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->videoPlayer->Clip()->address, "Videos/CharacterMovies/Vessa.mp4");
  movie->OnSkip();
  Settle();
}

// Never opened: all the notes. Closed, read or not: the newest is seen. The mode stays with the panel.
TEST_F(MovieScreens, TheChangeLogShowsWhatIsNewAndRemembersTheNewest) {
  const ChangeLogData& notes = Deref(DataManager::Instance().GetChangeLogData());
  SaveData& account = UserDataManager::UserData();
  ASSERT_EQ(account.lastVisitedUpdatedVersion, Version());
  PanelChangeLog::Show();
  Settle();
  auto* log = UI().GetOpeningPanel<PanelChangeLog>(PanelType::ChangeLog);
  ASSERT_TRUE(log);
  EXPECT_FALSE(log->IsBriefMode());
  EXPECT_NE(log->text->Text().find("v1.0.0"), std::string::npos);
  const auto first = std::ranges::find(notes.updates, "1.0.0", &ChangeLogData::UpdateInfo::version);
  ASSERT_TRUE(first != notes.updates.end() && first->tDate);
  EXPECT_NE(log->text->Text().find(ShortDateText(*first->tDate)), std::string::npos)
      << "the date as every screen writes it: " << log->text->Text();
  Press(InputCmd::Cancel);
  EXPECT_EQ(account.lastVisitedUpdatedVersion, notes.GetLatestVersion());

  account.lastVisitedUpdatedVersion = Version(0, 9, 0);
  PanelChangeLog::Show();
  Settle();
  log = UI().GetOpeningPanel<PanelChangeLog>(PanelType::ChangeLog);
  ASSERT_TRUE(log);
  EXPECT_FALSE(log->IsBriefMode()) << "the pooled panel keeps the full notes it showed last";
  Press(InputCmd::Action1);
  EXPECT_TRUE(log->IsBriefMode());
  Press(InputCmd::Cancel);
}

TEST_F(MovieScreens, TheOthersMenuOffersWhatThisPlatformHas) {
  auto* others = UI().OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  Settle();
  std::vector<MenuTarget> shown;
  for (const MenuNoticeElement* entry : others->Elements()) shown.push_back(entry->target);
  // Offline, nothing that needs a service is offered; the tutorial can always be played again.
  EXPECT_EQ(shown, (std::vector{MenuTarget::Guidance, MenuTarget::Gallery, MenuTarget::ChangeLog,
                                MenuTarget::Credits}));
  ASSERT_EQ(others->Elements().size(), 4u);
  const auto* gallery = &others->Elements()[1]->Object();
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(UIEvents::Selected(), gallery);
  Press(InputCmd::Confirm);
  EXPECT_EQ(Top(), PanelType::Gallery);
  Press(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::MenuOthers);
  EXPECT_EQ(UIEvents::Selected(), gallery) << "back from the gallery, its entry has the focus again";
  Press(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::Start);
}

// The credits open at the top of their text, and the pooled page opens again where the player left it.
TEST_F(MovieScreens, TheCreditsOpenWhereThePlayerLeftThem) {
  constexpr int kVertical = 1;
  float expected = 1;
  for (int opened = 0; opened < 2; ++opened) {
    UI().OpenPanel(PanelType::Credits);
    Settle();
    auto* credits = UI().GetOpeningPanel<PanelCredits>(PanelType::Credits);
    ASSERT_TRUE(credits && credits->scrollRect);
    EXPECT_NEAR(credits->scrollRect->NormalizedPosition(kVertical), expected, 1e-3) << "opened " << opened;
    credits->scrollRect->SetNormalizedPosition(kVertical, 0.25f);
    Settle();
    ASSERT_NEAR(credits->scrollRect->NormalizedPosition(kVertical), 0.25f, 1e-3) << "the credits scroll";
    expected = 0.25f;
    Press(InputCmd::Cancel);
    ASSERT_NE(Top(), PanelType::Credits);
  }
}

TEST_F(MovieScreens, TheVersionLabelShortensTheIds) {
  AccountManager::User& user = Game::Account().user;
  for (const auto& [channel, id, text] :
       {std::tuple(AccountManager::AccountChannel::Steam, uint64_t{123456789}, "S6789"),
        {AccountManager::AccountChannel::Steam, 42, "S0042"},
        {AccountManager::AccountChannel::Velkaro, 42, "PID 42"}}) {
    user.channel = channel;
    user.id = id;
    EXPECT_EQ(ShowAppVersion::GetUserIdStr(), text);
  }
  // Nobody signed in: the analytics service's id, while it has one.
  user.channel = AccountManager::AccountChannel::None;
  EXPECT_EQ(ShowAppVersion::GetUserIdStr(), "A0000");
  struct Discard final : AnalyticsSink {
    void Write(const std::string&) override {}
  };
  AnalyticsHelper::ReplaceSink(std::make_unique<Discard>());
  AnalyticsHelper analytics;
  analytics.Init();
  analytics.Login("abcdef123");
  EXPECT_EQ(ShowAppVersion::GetUserIdStr(), "Af123");
  analytics.Login("id");
  EXPECT_EQ(ShowAppVersion::GetUserIdStr(), "Aid");
  AnalyticsHelper::Reset();
  EXPECT_EQ(ShowAppVersion::GetSessionIdStr(), "") << "outside a run";
}

// With analytics switched off by the developer the service never starts and nothing is written, but it is
// still told the account, so the version label shows the same id either way.
TEST_F(MovieScreens, AnalyticsSwitchedOffWriteNothingButStillKnowTheAccount) {
  struct Lines final : AnalyticsSink {
    explicit Lines(int& count) : count(count) {}
    void Write(const std::string&) override { ++count; }
    int& count;
  };
  int written = 0;
  AnalyticsHelper::Reset();
  AnalyticsHelper::ReplaceSink(std::make_unique<Lines>(written));
  const bool before = std::exchange(DebugSettings::Instance().disableAnalytics, true);
  AnalyticsHelper analytics;
  analytics.Init();
  EXPECT_FALSE(AnalyticsHelper::initialized);
  EXPECT_FALSE(analytics.CalibrateTime()) << "not started";
  analytics.EnableAutoTrack();
  analytics.RecordEvent("run_end", {});
  analytics.SetUserProperty({{"level", 3}});
  analytics.Login("abcdef123");
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(AnalyticsHelper::haveLogin);
  Game::Account().user.channel = AccountManager::AccountChannel::None;
  EXPECT_EQ(ShowAppVersion::GetUserIdStr(), "Af123");
  DebugSettings::Instance().disableAnalytics = before;
  AnalyticsHelper::Reset();
}

// A hero's first run opens with the hero's movie; the partner who takes the lead brings its own movie into
// the next level, once: the run continued from the title plays none.
TEST_F(MovieScreens, AHerosFirstRunPlaysItsMovieOnce) {
  Tap(KeyCode::Return);
  Tap(KeyCode::R);
  for (const KeyCode key :
       {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return})
    Tap(key);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Movie; }, 30));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  const int hero = Deref(GameController::MyPlayer()).GetCharacterId();
  EXPECT_TRUE(UserDataManager::UserData().playedCharacterMovies.contains(hero));

  Deref(GameController::MyPlayerShifter()).ShiftPlayer(/*withSkill=*/false);
  Settle();
  const int partner = Deref(GameController::MyPlayer()).GetCharacterId();
  ASSERT_NE(partner, hero);
  ASSERT_FALSE(UserDataManager::UserData().playedCharacterMovies.contains(partner));
  // Steps until the level is in play; answers whether a movie showed on the way.
  const auto movieBeforePlay = [] {
    bool shown = false;
    EXPECT_TRUE(StepUntil(
        [&] {
          shown = shown || Top() == PanelType::Movie;
          return GameController::IsInGamePhase() && Top() != PanelType::Loading;
        },
        30));
    return shown;
  };
  GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, /*isCheat=*/true);
  Step(2);
  EXPECT_TRUE(movieBeforePlay()) << "the next level";
  ASSERT_EQ(Deref(GameController::MyPlayer()).GetCharacterId(), partner);
  EXPECT_TRUE(UserDataManager::UserData().playedCharacterMovies.contains(partner));
  GameController::Instance()->GotoTitle();
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 30));
  Settle();
  Tap(KeyCode::Return);  // Continue
  EXPECT_FALSE(movieBeforePlay()) << "the continued run";
}

// Back pressed during the hero's movie acts neither on the movie nor on the level behind it: when the held
// confirm has skipped the movie, the run plays on without a pause screen.
TEST_F(MovieScreens, BackDuringTheIntroductionLeavesNoPauseBehind) {
  Tap(KeyCode::Return);
  Tap(KeyCode::R);
  for (const KeyCode key :
       {KeyCode::Return, KeyCode::RightArrow, KeyCode::Return, KeyCode::Return, KeyCode::Return})
    Tap(key);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Movie; }, 30));
  StepSeconds(1.5f);
  Tap(KeyCode::Escape);
  InjectInput::Key(KeyCode::Escape, true);
  StepSeconds(0.5f);
  InjectInput::Key(KeyCode::Escape, false);
  Settle();
  EXPECT_EQ(Top(), PanelType::Movie);
  Hold(InputCmd::Confirm, 1);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase() && Top() != PanelType::Loading; }, 30));
  StepSeconds(1);
  EXPECT_EQ(Top(), PanelType::None);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

// The third chapter's last boss ends the run with the first ending, and the victory screen follows it.
TEST_F(MovieScreens, TheThirdChaptersLastBossEndsWithTheFirstEnding) {
  ASSERT_TRUE(EnterLevel(304, 7));
  StepSeconds(1);
  GameController::Instance()->Win(GameController::MyPlayer());
  Settle();
  ASSERT_EQ(Top(), PanelType::Movie);
  auto* movie = UI().GetOpeningPanel<PanelMovie>(PanelType::Movie);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->videoPlayer->Clip()->address, "Videos/EndingMovies/Ending1.mp4");
  EXPECT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 30));
}

// Started again in the same process after the last boss, the game keeps nothing of the ending's screens,
// and the next ending plays through to its victory screen as the first did.
TEST_F(MovieScreens, AStartAgainAfterTheEndingLeavesNoScreenOfItBehind) {
  std::vector<std::weak_ptr<UINavigationLayer>> before;
  for (const bool waitForVictory : {false, true}) {
    ASSERT_TRUE(EnterLevel(304, 7));
    StepSeconds(1);
    GameController::Instance()->Win(GameController::MyPlayer());
    Settle();
    auto& movie = Deref(UI().GetOpeningPanel<PanelMovie>(PanelType::Movie));
    before.push_back(movie.GetLayer(0).shared_from_this());
    if (waitForVictory) ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 30));
    before.push_back(Deref(Game::UISystem().Navigator.CurrentLayer()).shared_from_this());
    RestartGame();
    for (const auto& layer : before) EXPECT_TRUE(layer.expired()) << Deref(layer.lock()).name;
    before.clear();
  }
  ASSERT_TRUE(EnterLevel(304, 7));
  StepSeconds(1);
  GameController::Instance()->Win(GameController::MyPlayer());
  Settle();
  ASSERT_EQ(Top(), PanelType::Movie);
  EXPECT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 30));
}

// The saint's fall at the bottom of the vaults ends the run with the second ending, and the victory screen
// that follows it says that the run was won, not only that it got there.
TEST_F(MovieScreens, TheSaintsFallEndsWithTheSecondEndingAndAWonRun) {
  ASSERT_TRUE(EnterLevel(407, 7));
  StepSeconds(1);
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::ChineseSimplified);
  GameController::Instance()->Win(GameController::MyPlayer());
  Settle();
  ASSERT_EQ(Top(), PanelType::Movie);
  auto* movie = UI().GetOpeningPanel<PanelMovie>(PanelType::Movie);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->videoPlayer->Clip()->address, "Videos/EndingMovies/Ending2.mp4");
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 30));
  const auto& victory = Deref(UI().GetOpeningPanel<PanelWin>(PanelType::Win));
  EXPECT_THAT(std::string(Deref(victory.summary.Get()).Text()), testing::HasSubstr("通关4-7"));
  MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
}

// Back does not end a movie, on the keyboard as on a pad: only the held confirm skips it.
using MovieBack = OneDeviceMenuTest;

TEST_P(MovieBack, LeavesAMoviePlayingAndOnlyTheHeldConfirmSkips) {
  int ends = 0;
  PanelMovie* movie = PanelMovie::PlayCharacterMovie("Halden", [&](PanelMovie* shown) {
    ++ends;
    shown->Pop();
  });
  ASSERT_TRUE(movie);
  StepSeconds(1);
  UsesPad() ? PressOnPad(InputCmd::Cancel) : Tap(KeyCode::Escape);
  StepSeconds(0.2f);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(movie->IsSkip());
  EXPECT_EQ(Top(), PanelType::Movie);
  Hold(InputCmd::Confirm, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(movie->IsSkip());
  EXPECT_EQ(Top(), PanelType::Start);
}

INSTANTIATE_TEST_SUITE_P(Devices, MovieBack, testing::Bool());

}  // namespace
}  // namespace game
