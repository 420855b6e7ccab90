// The menu's service entries and the windows they open. Offline none of them is offered.
#include "engine/assets/assets.h"
#include "engine/core/preferences.h"
#include "engine/platform/window.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/layout/layout.h"
#include "game/flow/game.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/services/screens/panel_policy.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/accountui/account_view.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/agent_kinds.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/realname/realname_views.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_view_manager.h"
#include "sdk/transport/privacy/privacy_windows.h"
#include "sdk/transport/webview/web_view_client.h"

namespace game {
namespace {

constexpr int kAccountsCanvasOrder = 50;
constexpr int kPrivacyPageOrder = 32766;

constexpr std::string_view kKeyCapName = "KeyCap";
constexpr float kKeyCapGap = 12;

// The account windows' key caps are the game's own, which follow the device in hand: first in a row of
// hints, or in a button just before its caption.
void ShowAccountKeyCap(SceneObject& control, sdk::accountui::KeyCaps::Key key) {
  using Key = sdk::accountui::KeyCaps::Key;
  Transform* cap = control.GetTransform().Find(kKeyCapName);
  if (key == Key::None) {
    if (cap) cap->Object().SetActive(false);
    return;
  }
  const bool inRow = control.GetComponent<LayoutGroup>() != nullptr;
  Label* caption = inRow ? nullptr : control.GetComponentInChildren<Label>();
  if (!cap) {
    const Template* prefab = Assets::Load<Template>("Prefabs/UI/Kit/CmdIcon.prefab");
    if (!prefab) return LogWarning("The key caps' template is missing");
    SceneObject& made = Instantiate(*prefab, {.parent = &control.GetTransform()});
    made.name = std::string(kKeyCapName);
    if (inRow) made.GetTransform().SetAsFirstSibling();
    cap = &made.GetTransform();
  }
  if (!inRow) {
    UIRect& rect = UIRect::Of(cap->Object());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({1, 0.5f});
    rect.SetAnchoredPosition({caption ? -caption->PreferredWidth() / 2 - kKeyCapGap : 0, 0});
  }
  cap->Object().SetActive(true);
  auto* icon = cap->Object().GetComponent<InputCmdIcon>();
  if (!icon) return;
  switch (key) {
    case Key::Confirm: return icon->SetCmd(InputCmd::Confirm);
    case Key::Back: return icon->SetCmd(InputCmd::Cancel);
    default: return icon->SetCmd(InputCmd::SystemAxis, CmdAxisDirection::Right);
  }
}

constexpr int kWebPageDimOrder = 32767;
constexpr float kWebPageDimAlpha = 0.6f;

// The game's window darkened under a service page, which opens in a window of its own. It is only a look:
// every press still reaches what it reached before.
Ref<Canvas>& WebPageDim() {
  static Ref<Canvas> dim;
  return dim;
}

}  // namespace

void QVSDKPlatform::DimUnderWebPages() {
  const bool showing = sdk::WebViewClient::AnyShowing();
  Ref<Canvas>& dim = WebPageDim();
  if (showing == static_cast<bool>(dim)) return;
  if (!showing) {
    Destroy(&dim->Object());
    dim = {};
    return;
  }
  SceneObject& object = SceneObject::Create("WebPageDim");
  Scenes::KeepAcrossLoads(object);
  auto& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = kWebPageDimOrder;
  auto& image = SceneObject::Create("Image", &object.GetTransform()).AddComponent<Image>();
  image.GetRect().Stretch();
  image.color = Color::Black().WithAlpha(kWebPageDimAlpha);
  image.blocksPointer = false;
  dim = Ref<Canvas>(&canvas);
}

void QVSDKPlatform::ShowKeyCapsOnAccountWindows() { sdk::accountui::KeyCaps::Show = ShowAccountKeyCap; }

bool QVSDKPlatform::IsRealGuest() const {
  const std::optional<links::SignedInUser> user = QVSDK ? links::User(*QVSDK) : std::nullopt;
  return !user || user->isRealGuest;
}

Task<bool> QVSDKPlatform::TryAskBindAccount() {
  if (!IsRealGuest()) co_return false;
  UIController* ui = UIController::Instance();
  if (!ui || !co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_login_guestBindAsk))) co_return true;
  if (QVSDKPlatform* platform = Game::QVPlatform(); platform && platform->QVSDK)
    links::BindEmail(*platform->QVSDK);
  // The page tells what became of the binding; the game's word stands beside it, whatever the answer.
  if ((ui = UIController::Instance()))
    co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_login_guestBindCalled));
  co_return true;
}

void QVSDKPlatform::OpenAccountWindow() {
  [](QVSDKPlatform* self) -> Task<> {
    co_await self->TryAskBindAccount();
    // The bridge lives as long as the program, but its facade may be gone by now.
    sdk::VelkaroService* service = self->QVSDK;
    if (!service) co_return;
    links::ShowUiView(*service, true);
    links::ShowCornerButtons(*service, false);
    if (SceneObject* canvas = Scenes::Find("AccountsCanvas")) {
      if (Canvas* layer = canvas->GetComponent<Canvas>()) layer->sortingOrder = kAccountsCanvasOrder;
    }
    links::ShowAccountData(*service);
  }(this);
}

void QVSDKPlatform::OpenRealNameWindow() { OpenAccountWindow(); }

// The host's agreement list where the distribution has its consent run by the host; otherwise the game's own
// texts, which the player agreed to at the start and may withdraw here.
void QVSDKPlatform::OpenPrivacyPage() {
  if (sdk::PrivacyViewManager::Exists() && sdk::PrivacyViewManager::Instance().HasReady()) {
    sdk::AgreementClient::ShowPrivacyPage(kPrivacyPageOrder, {});
    return;
  }
  if (UIController* ui = UIController::Instance()) {
    ui->OpenPanel<PanelPolicy>(PanelType::Policy, UILayer::Normal, [](PanelPolicy* panel) {
      panel->SetAsReview([] { Game::WithdrawAgreement(); });
    });
  }
}

void QVSDKPlatform::OnOpenAgeRating() {
  if (UIController* ui = UIController::Instance())
    ui->ShowMessageDialog(MLString(MLKey::ui_service_ageRatingText).Value(), {}, /*isLarge=*/true);
}

void QVSDKPlatform::OpenCustomerServiceWindow() {
  if (UIController* ui = UIController::Instance())
    ui->ShowMessageDialog(MLString(MLKey::ui_service_helpText).Value());
}

void QVSDKPlatform::OpenLogOffWindow() {
  if (QVSDK) links::LogOff(*QVSDK);
}

void QVSDKPlatform::OpenAppStore(const std::string& link) {
  if (!OpenLink(link)) LogWarning("The store page could not be opened");
}

bool QVSDKPlatform::TryCallReview(int reviewScene, int maxTimes) {
  StatisticsManager& statistics = Game::Statistics();
  if (statistics.QueryInt(RecordItem::ShowedReviewAsk, reviewScene) >= maxTimes) return false;
  const float last = Preferences::GetFloat(KeyLastCallReviewMinutes, -1);
  const float minutes = Game::GetDeviceTotalInAppMinutes();
  if (last >= 0 && minutes - last <= CallReviewIntervalMinutes) return false;
  Preferences::SetFloat(KeyLastCallReviewMinutes, minutes);
  Preferences::Save();
  statistics.CommonRecord(RecordItem::ShowedReviewAsk, reviewScene);
  if (!sdk::AgentHub::Exists()) return true;  // no platform to ask
  if (sdk::BaseSpecialAgent* features = sdk::AgentHub::Instance().Special()) features->callReview();
  return true;
}

bool QVSDKPlatform::OffersPage(Page page) const {
  switch (page) {
    case Page::Account:
    case Page::AgeRating:
    case Page::CustomerService:
    case Page::Announcements:
    case Page::Mails:
    case Page::Privacy:
    case Page::LogOff: return QVSDK != nullptr;
    case Page::ExchangeCode: return QVSDK != nullptr && EnableExchangeCode;
    // Only a distribution that asks for real names has an identity check to offer.
    case Page::RealName: return RequireRealName();
    default: return IPlatformAPI::OffersPage(page);
  }
}

// The host's own screens use the keys up themselves.
bool QVSDKPlatform::WindowHasInput() const {
  return sdk::accountui::ViewManager::TakesInput() || sdk::realname::AnyWindowTakesInput() ||
         sdk::CommonUIUtils::AnyPopupOpen() || sdk::WebViewClient::AnyShowing() ||
         sdk::PrivacySumWindow::Showing();
}

bool QVSDKPlatform::PageShowing() const { return sdk::WebViewClient::AnyShowing(); }

void QVSDKPlatform::ClosePages() { sdk::WebViewClient::CloseShowing(); }

void QVSDKPlatform::OpenPage(Page page) {
  switch (page) {
    case Page::Account: return OpenAccountWindow();
    case Page::Announcements: OpenAnnouncements(); return;
    case Page::Mails: OpenMails(); return;
    case Page::ExchangeCode: return OpenExchangeCode();
    case Page::Privacy: return OpenPrivacyPage();
    case Page::LogOff: return OpenLogOffWindow();
    case Page::RealName: return OpenRealNameWindow();
    case Page::AgeRating: return OnOpenAgeRating();
    case Page::CustomerService: return OpenCustomerServiceWindow();
    default: return IPlatformAPI::OpenPage(page);
  }
}

}  // namespace game
