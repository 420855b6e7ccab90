/*
 * Shows the host's own screens over the game: an ad card with a countdown to its reward, and a
 * consent dialog with links to the agreements. Show spawns a template, adds the component that
 * drives it, hands over the callbacks and then registers the screen with Open. In the Input stage
 * HostScreenInput gives the keys to the screen opened last and then uses them up. A screen ends
 * through Close or Answer, which act once: they dismiss it, tell the caller and destroy the
 * object. The texts follow one language shared by both screens.
 */
#include "engine/host/host_screens.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_events.h"

namespace engine {
namespace {

std::string& Language() {
  // The system locale decides only the first value: "zh-TW" gives "sc" and "fr-FR" gives "en".
  // SetHostLanguage may change it later.
  static std::string language = SystemLocale().starts_with("zh") ? "sc" : "en";
  return language;
}

struct HostText {
  std::string_view en, sc;
};

// Any language but "sc" reads as English.
std::string Say(const HostText& text) { return std::string(Language() == "sc" ? text.sc : text.en); }

constexpr HostText kAdCaption{"A word from our sponsors", "赞助商广告"};
// Both texts need exactly this one placeholder. ShowRemaining formats them at run time, so the
// compiler does not check them.
constexpr HostText kRewardIn{"Reward in {}", "{} 秒后获得奖励"};
constexpr HostText kRewardEarned{"Reward earned", "已获得奖励"};
constexpr HostText kClose{"Close", "关闭"};
constexpr HostText kSkip{"Skip", "跳过"};
constexpr HostText kConsentTitle{"Privacy policy", "隐私政策"};
constexpr HostText kConsentText{
    "Before you play online, please read and accept our privacy policy and user agreement. The game cannot "
    "run without them: declining closes it.",
    "在线游玩前，请阅读并同意我们的隐私政策和用户协议。未同意则无法运行游戏，拒绝后游戏将关闭。"};
constexpr HostText kConsentTextLinked{
    "Before you play online, please read and accept the agreements below. The game cannot run without them: "
    "declining closes it.",
    "在线游玩前，请阅读并同意以下协议。未同意则无法运行游戏，拒绝后游戏将关闭。"};
constexpr HostText kAgree{"Agree", "同意"};
constexpr HostText kDecline{"Decline", "拒绝"};
constexpr HostText kConsentTextReview{
    "You have agreed to the agreements below; read them again whenever you like. Withdrawing your consent "
    "closes the game.",
    "你已同意以下协议，可随时再次阅读。撤回同意后游戏将关闭。"};
constexpr HostText kWithdraw{"Withdraw consent", "撤回同意"};

template <class T>
Ref<T> Part(SceneObject& root, std::string_view path) {
  // Answers an empty Ref when the template lacks the part, so users test it before use.
  Transform* found = root.GetTransform().Find(path);
  return Ref<T>(found ? found->Object().GetComponent<T>() : nullptr);
}

SceneObject* Spawn(std::string_view address) {
  const auto* prefab = Assets::Load<Template>(address);
  if (!prefab) {
    LogError("[host] the template {} is missing", address);
    return nullptr;
  }
  SceneObject& object = Instantiate(*prefab);
  // A scene load while the screen is up must not take it away, or its caller would never hear an
  // answer.
  Scenes::KeepAcrossLoads(object);
  return &object;
}

// A phone turned upright gets the card laid out for an upright screen.
void FitShape(SceneObject& root) {
  auto* scaler = root.GetComponent<CanvasScaler>();
  auto* canvas = root.GetComponent<Canvas>();
  if (!scaler || !canvas) return;
  const Vec2i size = Window::Size();
  // A square window counts as landscape: 1080 by 2340 gives the upright layout, 1000 by 1000 the
  // wide one.
  const Vec2 wanted = size.y > size.x ? Vec2(1080, 1920) : Vec2(1920, 1080);
  // Called every frame, so the canvas is fitted again only when the shape has changed.
  if (scaler->referenceResolution == wanted) return;
  scaler->referenceResolution = wanted;
  canvas->FitScreen();
}

void SetLabel(const Ref<Label>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

bool ConfirmPressed() {
  if (Keyboard::WentDown(KeyCode::Return) || Keyboard::WentDown(KeyCode::KeypadEnter) ||
      Keyboard::WentDown(KeyCode::Space)) {
    return true;
  }
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  return pad && pad->Get(GamepadControl::Action1).WentDown();
}

bool BackPressed() {
  if (Keyboard::WentDown(KeyCode::Escape)) return true;
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  return pad && pad->Get(GamepadControl::Action2).WentDown();
}

// -1 for left, 1 for right or Tab, 0 for neither; and the same for up and down.
int AcrossPressed() {
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  if (Keyboard::WentDown(KeyCode::RightArrow) || Keyboard::WentDown(KeyCode::Tab) ||
      (pad && pad->Get(GamepadControl::DPadRight).WentDown()))
    return 1;
  if (Keyboard::WentDown(KeyCode::LeftArrow) || (pad && pad->Get(GamepadControl::DPadLeft).WentDown()))
    return -1;
  return 0;
}

int DownPressed() {
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  if (Keyboard::WentDown(KeyCode::DownArrow) || (pad && pad->Get(GamepadControl::DPadDown).WentDown()))
    return 1;
  if (Keyboard::WentDown(KeyCode::UpArrow) || (pad && pad->Get(GamepadControl::DPadUp).WentDown())) return -1;
  return 0;
}

// The raw pointer is good only while the component lives, so the Ref is tested before the pointer
// is followed.
struct OpenScreen {
  Ref<Component> component;  // Tests false once the screen has gone without being dismissed.
  HostScreen* screen;
};

// In the order opened.
std::vector<OpenScreen>& OpenScreens() {
  static std::vector<OpenScreen> screens;
  return screens;
}

}  // namespace

// Runs after the window has fed the devices and before anything of the game asks them.
class HostScreenInput final : public System {
 public:
  void Run(Stage stage) override {
    if (stage != Stage::Input) return;
    std::vector<OpenScreen>& open = OpenScreens();
    // Must come before back() below: a screen destroyed without Dismiss leaves an entry whose
    // pointer is dead.
    std::erase_if(open, [](const OpenScreen& each) { return !each.component; });
    if (open.empty()) return;
    // The screen may dismiss itself here and shrink the list, so nothing after this reads it.
    Guarded("a host screen's keys", [&] { open.back().screen->OnKeys(); });
    // Used up even when the press has just closed the screen, so that the Enter that closes an ad
    // does not also press something in the game.
    Keyboard::UseKeys();
    Gamepads::UseControls();
  }
  void Stop() override { OpenScreens().clear(); }
};

ENGINE_SYSTEM(HostScreenInput, 1);

bool HostScreen::AnyOpen() {
  // The list may hold dead entries until the next Input stage, so the Refs are tested rather than
  // the size.
  return std::ranges::any_of(OpenScreens(), [](const OpenScreen& each) { return bool(each.component); });
}

HostPages& HostPageViewer() {
  static HostPages pages;
  return pages;
}

// Both arguments are the same object: the Ref tells whether it still lives, the pointer reaches
// its OnKeys.
void HostScreen::Open(Component& self) { OpenScreens().push_back({Ref<Component>(&self), this}); }

void HostScreen::Dismiss() {
  std::erase_if(OpenScreens(), [this](const OpenScreen& each) { return each.screen == this; });
}

ENGINE_DESCRIBE(HostAdCard) { type.Base<Component>(); }
ENGINE_DESCRIBE(HostConsentDialog) { type.Base<Component>(); }

const std::string& HostLanguage() { return Language(); }
void SetHostLanguage(std::string language) { Language() = std::move(language); }

HostAdCard* HostAdCard::Show(std::function<void()> rewarded, std::function<void()> closed) {
  SceneObject* object = Spawn(kTemplate);
  // Without the template neither callback will ever run; the caller must handle the null itself.
  if (!object) return nullptr;
  auto& card = object->AddComponent<HostAdCard>();
  card.onRewarded = std::move(rewarded);
  card.onClosed = std::move(closed);
  card.Open(card);
  return &card;
}

void HostAdCard::OnCreate() {
  countdown = Part<Label>(Object(), "Card/Countdown");
  caption = Part<Label>(Object(), "Card/Caption");
  closeButton = Part<Button>(Object(), "Card/Close");
  closeText = Part<Label>(Object(), "Card/Close/Text");
  SetLabel(caption, Say(kAdCaption));
  if (closeButton) {
    closeButton->onClick.Subscribe(this, [this] { Close(); });
    closeButton->Select();
  }
  // Fills the labels at once, so that the template's own text is not left until the first OnFrame.
  ShowRemaining();
}

void HostAdCard::ShowRemaining() {
  if (rewarded) {
    SetLabel(countdown, Say(kRewardEarned));
    SetLabel(closeText, Say(kClose));
  } else {
    // Rounded up, so that 4.2 seconds left shows 5 and the last fraction shows 1 rather than 0.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    SetLabel(countdown, fmt::format(fmt::runtime(Say(kRewardIn)), seconds));
    SetLabel(closeText, Say(kSkip));
  }
}

void HostAdCard::OnFrame() {
  if (closed) return;
  FitShape(Object());
  if (!rewarded) {
    // Unscaled, so the countdown goes on while the game's time is stopped.
    remaining -= Clock::UnscaledDeltaTime();
    if (remaining <= 0) {
      // Set before the callback, so the reward is given only once. A card closed earlier runs
      // onClosed alone.
      rewarded = true;
      if (onRewarded) onRewarded();
    }
  }
  ShowRemaining();
  // The card keeps the focus while it is up, even when the game under it opens its award and selects there.
  if (closeButton && UIEvents::Selected() != &closeButton->Object()) {
    // Remembers what the game selected under the card, so that Close can hand the focus back to
    // it.
    if (SceneObject* taken = UIEvents::Selected()) selectedUnder = Ref<SceneObject>(taken);
    closeButton->Select();
  }
}

void HostAdCard::OnKeys() {
  if (ConfirmPressed() || BackPressed()) Close();
}

void HostAdCard::Close() {
  // A click and a key press may both arrive before the object is gone; the second does nothing.
  if (std::exchange(closed, true)) return;
  Dismiss();
  // The order matters: the card is off the list and the game's selection is back before onClosed
  // runs, so the callback may open another screen or select something else. Destroy comes last
  // because the members are used until then.
  if (selectedUnder) UIEvents::Select(selectedUnder.Get());
  if (onClosed) onClosed();
  Destroy(&Object());
}

HostConsentDialog* HostConsentDialog::Show(std::vector<HostLink> links, std::function<void(bool)> answered,
                                           bool review) {
  SceneObject* object = Spawn(kTemplate);
  if (!object) return nullptr;
  auto& dialog = object->AddComponent<HostConsentDialog>();
  dialog.links = std::move(links);
  dialog.onAnswered = std::move(answered);
  dialog.review = review;
  // OnCreate cannot make the links, as they are handed over only after the component is added. The
  // review texts below must come last, since OnCreate and AddLinks write to the same label.
  dialog.AddLinks();
  if (review) {
    // The consent stands: the first answer closes the dialog, the other withdraws it.
    SetLabel(Part<Label>(*object, "Window/Text"), Say(kConsentTextReview));
    SetLabel(Part<Label>(*object, "Window/Agree/Text"), Say(kClose));
    SetLabel(Part<Label>(*object, "Window/Decline/Text"), Say(kWithdraw));
  }
  dialog.Open(dialog);
  return &dialog;
}

void HostConsentDialog::OnCreate() {
  SetLabel(Part<Label>(Object(), "Window/Title"), Say(kConsentTitle));
  SetLabel(Part<Label>(Object(), "Window/Text"), Say(kConsentText));
  SetLabel(Part<Label>(Object(), "Window/Agree/Text"), Say(kAgree));
  SetLabel(Part<Label>(Object(), "Window/Decline/Text"), Say(kDecline));
  agreeButton = Part<Button>(Object(), "Window/Agree");
  declineButton = Part<Button>(Object(), "Window/Decline");
  if (agreeButton) {
    agreeButton->onClick.Subscribe(this, [this] { Answer(true); });
    // Agree has the focus from the start, so a confirming press accepts unless the player moves
    // first.
    agreeButton->Select();
  }
  if (declineButton) declineButton->onClick.Subscribe(this, [this] { Answer(false); });
}

// A button for each agreement in the row under the text, made from the row's hidden one.
void HostConsentDialog::AddLinks() {
  const Ref<Button> model = Part<Button>(Object(), "Window/Links/Link");
  // Without links, or without a model in the template, the text that mentions no list stays.
  if (!model || links.empty()) return;
  SetLabel(Part<Label>(Object(), "Window/Text"), Say(kConsentTextLinked));
  for (const HostLink& link : links) {
    SceneObject& copy = Instantiate(model->Object(), {.parent = model->GetTransform().Parent()});
    // A copy of the hidden model is hidden too.
    copy.SetActive(true);
    SetLabel(Part<Label>(copy, "Text"), link.name);
    auto* button = copy.GetComponent<Button>();
    // The address is captured by value, so the handler does not depend on the list of links.
    button->onClick.Subscribe(this, [this, url = link.url] { OpenLink(url); });
    linkButtons.emplace_back(button);
  }
}

void HostConsentDialog::OpenLink(const std::string& url) {
  const HostPages& pages = HostPageViewer();
  if (answered || (pages.showing && pages.showing())) return;
  // A page that cannot open leaves the dialog as it is, and the question can still be answered.
  if (!pages.open || !pages.open(url)) LogWarning("[host] The agreement's page cannot open here");
}

void HostConsentDialog::OnFrame() { FitShape(Object()); }

// The links in a row above the answers: left and right move along a row, up and down between them. While an
// agreement's page is open the keys are its: Esc or the pad's back button closes the page and leaves the
// question as it was.
void HostConsentDialog::OnKeys() {
  if (answered || !agreeButton || !declineButton) return;
  const HostPages& pages = HostPageViewer();
  if (pages.showing && pages.showing()) {
    // Other keys do nothing here, but HostScreenInput still uses them up, so they do not reach the
    // game.
    if (BackPressed() && pages.close) pages.close();
    return;
  }
  std::vector<Button*> answers{agreeButton.Get(), declineButton.Get()}, row;
  for (const Ref<Button>& link : linkButtons)
    if (link) row.push_back(link.Get());
  const auto selectedIn = [](const std::vector<Button*>& buttons) {
    const auto found = std::ranges::find_if(buttons, [](Button* button) { return button->IsSelected(); });
    return found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
  };
  // The row counts as current only when one of its links is selected, so the current list is never
  // empty and the remainder below never divides by zero.
  const bool onLinks = selectedIn(row) >= 0;
  std::vector<Button*>& current = onLinks ? row : answers;
  if (const int down = DownPressed(); down != 0 && !row.empty()) {
    // Up from the answers reaches the links; down from the links the answers.
    if (onLinks != (down < 0)) (onLinks ? answers : row).front()->Select();
  } else if (const int step = AcrossPressed(); step != 0) {
    const int count = static_cast<int>(current.size());
    const int at = std::max(selectedIn(current), 0);
    // Wraps at both ends. Left from the first of two gives -1 % 2 = -1, then (-1 + 2) % 2 = 1, the
    // second; adding the count is needed because the remainder of a negative number is negative.
    // With nothing selected the start is 0, so either direction reaches Decline.
    current[static_cast<size_t>(((at + step) % count + count) % count)]->Select();
  } else if (ConfirmPressed()) {
    // With nothing selected, as after a click beside the window, a press only shows where the keys are.
    if (onLinks) {
      row[static_cast<size_t>(selectedIn(row))]->Click();
    } else if (selectedIn(answers) < 0) {
      agreeButton->Select();
    } else {
      Answer(agreeButton->IsSelected());
    }
  } else if (BackPressed()) {
    // When consent is asked for the first time review is false, so backing out counts as
    // declining.
    Answer(review);  // backing out of a review leaves the consent as it was
  }
}

void HostConsentDialog::Answer(bool agreed) {
  // Only the first answer counts, whether from a click or a key. The dialog leaves the list before
  // the callback runs, so a screen opened from there gets the next keys.
  if (std::exchange(answered, true)) return;
  Dismiss();
  if (onAnswered) onAnswered(agreed);
  Destroy(&Object());
}

}  // namespace engine
