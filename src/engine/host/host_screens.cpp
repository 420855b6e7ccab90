#include "engine/host/host_screens.h"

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

namespace engine {
namespace {

std::string& Language() {
  static std::string language = SystemLocale().starts_with("zh") ? "sc" : "en";
  return language;
}

struct HostText {
  std::string_view en, sc;
};

std::string Say(const HostText& text) { return std::string(Language() == "sc" ? text.sc : text.en); }

constexpr HostText kAdCaption{"A word from our sponsors", "赞助商广告"};
constexpr HostText kRewardIn{"Reward in {}", "{} 秒后获得奖励"};
constexpr HostText kRewardEarned{"Reward earned", "已获得奖励"};
constexpr HostText kClose{"Close", "关闭"};
constexpr HostText kSkip{"Skip", "跳过"};
constexpr HostText kConsentTitle{"Privacy policy", "隐私政策"};
constexpr HostText kConsentText{
    "Before you play online, please read and accept our privacy policy and user agreement. The game cannot "
    "run without them: declining closes it.",
    "在线游玩前，请阅读并同意我们的隐私政策和用户协议。未同意则无法运行游戏，拒绝后游戏将关闭。"};
constexpr HostText kAgree{"Agree", "同意"};
constexpr HostText kDecline{"Decline", "拒绝"};

template <class T>
Ref<T> Part(SceneObject& root, std::string_view path) {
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
  Scenes::KeepAcrossLoads(object);
  return &object;
}

// A phone turned upright gets the card laid out for an upright screen.
void FitShape(SceneObject& root) {
  auto* scaler = root.GetComponent<CanvasScaler>();
  auto* canvas = root.GetComponent<Canvas>();
  if (!scaler || !canvas) return;
  const Vec2i size = Window::Size();
  const Vec2 wanted = size.y > size.x ? Vec2(1080, 1920) : Vec2(1920, 1080);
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

bool MovePressed() {
  if (Keyboard::WentDown(KeyCode::LeftArrow) || Keyboard::WentDown(KeyCode::RightArrow) ||
      Keyboard::WentDown(KeyCode::Tab)) {
    return true;
  }
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  return pad &&
         (pad->Get(GamepadControl::DPadLeft).WentDown() || pad->Get(GamepadControl::DPadRight).WentDown());
}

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
    std::erase_if(open, [](const OpenScreen& each) { return !each.component; });
    if (open.empty()) return;
    Guarded("a host screen's keys", [&] { open.back().screen->OnKeys(); });
    Keyboard::UseKeys();
    Gamepads::UseControls();
  }
  void Stop() override { OpenScreens().clear(); }
};

ENGINE_SYSTEM(HostScreenInput, 1);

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
  ShowRemaining();
}

void HostAdCard::ShowRemaining() {
  if (rewarded) {
    SetLabel(countdown, Say(kRewardEarned));
    SetLabel(closeText, Say(kClose));
  } else {
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    SetLabel(countdown, fmt::format(fmt::runtime(Say(kRewardIn)), seconds));
    SetLabel(closeText, Say(kSkip));
  }
}

void HostAdCard::OnFrame() {
  if (closed) return;
  FitShape(Object());
  if (!rewarded) {
    remaining -= Clock::UnscaledDeltaTime();
    if (remaining <= 0) {
      rewarded = true;
      if (onRewarded) onRewarded();
    }
  }
  ShowRemaining();
}

void HostAdCard::OnKeys() {
  if (ConfirmPressed() || BackPressed()) Close();
}

void HostAdCard::Close() {
  if (std::exchange(closed, true)) return;
  Dismiss();
  if (onClosed) onClosed();
  Destroy(&Object());
}

HostConsentDialog* HostConsentDialog::Show(std::function<void(bool)> answered) {
  SceneObject* object = Spawn(kTemplate);
  if (!object) return nullptr;
  auto& dialog = object->AddComponent<HostConsentDialog>();
  dialog.onAnswered = std::move(answered);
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
    agreeButton->Select();
  }
  if (declineButton) declineButton->onClick.Subscribe(this, [this] { Answer(false); });
}

void HostConsentDialog::OnFrame() { FitShape(Object()); }

void HostConsentDialog::OnKeys() {
  if (answered || !agreeButton || !declineButton) return;
  if (MovePressed()) (agreeButton->IsSelected() ? *declineButton : *agreeButton).Select();
  if (ConfirmPressed()) {
    Answer(agreeButton->IsSelected());
  } else if (BackPressed()) {
    Answer(false);
  }
}

void HostConsentDialog::Answer(bool agreed) {
  if (std::exchange(answered, true)) return;
  Dismiss();
  if (onAnswered) onAnswered(agreed);
  Destroy(&Object());
}

}  // namespace engine
