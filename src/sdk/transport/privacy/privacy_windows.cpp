/*
 * Provides the agreement list and the consent popup, and plugs them and the kit's popups into the
 * consent manager and the host's page viewer. Each window is built from a template on first
 * request, registers itself in OnCreate, and fills from the manager's data on its first Show.
 * Closing the list, or agreeing, refusing or resetting in the popup, destroys the window, so the
 * next request builds one from the data of that moment; cancelling the popup only hides it.
 * Choices go back to the manager, which stores them, and agreement pages open in the web view the
 * manager was given. While shown, each window reads keyboard and gamepad every frame to move its
 * selection.
 */
#include "sdk/transport/privacy/privacy_windows.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/host/host_screens.h"
#include "engine/net/device.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/kit/ui/ui_parts.h"
#include "sdk/transport/webview/web_view_client.h"

namespace sdk {
namespace {

struct Origin {
  std::string scheme, host;
};

// Scheme and host in lower case: HTTPS with user@Name:8443/x gives https and name. The path is cut
// first, so an @ or a colon inside it does not count. A host in square brackets has colons of its
// own and is left whole, port included. Text without "://" has no origin.
std::optional<Origin> OriginOf(const std::string& url) {
  const size_t separator = url.find("://");
  if (separator == std::string::npos) return std::nullopt;
  Origin origin{url.substr(0, separator), url.substr(separator + 3)};
  origin.host = origin.host.substr(0, origin.host.find_first_of("/?#"));
  if (const size_t at = origin.host.rfind('@'); at != std::string::npos) origin.host.erase(0, at + 1);
  if (const size_t colon = origin.host.rfind(':');
      colon != std::string::npos && origin.host.find(']') == std::string::npos)
    origin.host.erase(colon);
  for (std::string* text : {&origin.scheme, &origin.host})
    for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

// The web view that the agreements' pages open in: the service core's, which the manager was given.
WebViewClient* AgreementPages() {
  // Exists is asked first because Instance would create the manager. The pointer is borrowed from
  // the manager's shared one, so it is fetched anew for each use and not kept.
  return PrivacyViewManager::Exists() ? PrivacyViewManager::Instance().GetWebviewClient().get() : nullptr;
}

// Empty until the window's OnCreate sets it and again after its OnDestroy.
engine::Ref<PrivacySumWindow>& TheSumWindow() {
  static engine::Ref<PrivacySumWindow> window;
  return window;
}

engine::Ref<PrivacyPopWindow>& ThePopWindow() {
  static engine::Ref<PrivacyPopWindow> window;
  return window;
}

// Whether the distribution's build resolves names over HTTP; off without a distribution.
bool UsesPdns() {
  const GameConfig* config = SdkConfigManager::gameConfig();
  return config && config->Distro.getSdkConfigBuild().usePDns;
}

// A member of the consent's texts; none when it is missing or not a text.
std::string TextOf(const nlohmann::json& object, const char* key) {
  // Unlike a lenient read, a number here gives "" and not its digits.
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class T>
engine::Ref<T> Part(engine::SceneObject& root, std::string_view path) {
  return FindPart<T>(root, path);
}

// Moves the selection through the buttons in their order, round at the ends, by the arrows or the D-pad:
// left and right when they stand side by side, else up and down; the first move from none selects the
// first. Enter, Space or the pad's south button presses the selected one.
void WalkButtons(const std::vector<engine::Button*>& order, bool across) {
  using engine::GamepadControl;
  using engine::Keyboard;
  using engine::KeyCode;
  // An empty list would make the count 0 below, and a remainder by 0 is undefined.
  if (order.empty()) return;
  const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active();
  const auto asked = [&](KeyCode key, GamepadControl control) {
    // A held key moves on by repeating, while the D-pad moves once for each press.
    return Keyboard::WentDownOrRepeated(key) || (pad && pad->Get(control).WentDown());
  };
  // At most one step a frame; right or down wins when both directions are asked for at once.
  const int step = across ? (asked(KeyCode::RightArrow, GamepadControl::DPadRight) ? 1
                             : asked(KeyCode::LeftArrow, GamepadControl::DPadLeft) ? -1
                                                                                   : 0)
                          : (asked(KeyCode::DownArrow, GamepadControl::DPadDown) ? 1
                             : asked(KeyCode::UpArrow, GamepadControl::DPadUp)   ? -1
                                                                                 : 0);
  int selected = -1;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i]->IsSelected()) selected = static_cast<int>(i);
  if (step != 0) {
    const int count = static_cast<int>(order.size());
    // The double remainder keeps the index in range for a negative step: with three buttons, going
    // back from 0 gives (-1 % 3 + 3) % 3 = 2, and going on from 2 gives 0. With nothing selected
    // either direction selects index 0. A move comes before a press in the same frame.
    order[static_cast<size_t>(((selected < 0 ? 0 : selected + step) % count + count) % count)]->Select();
  } else if (selected >= 0 && (Keyboard::WentDown(KeyCode::Return) || Keyboard::WentDown(KeyCode::Space) ||
                               (pad && pad->Get(GamepadControl::Action1).WentDown()))) {
    order[static_cast<size_t>(selected)]->Click();
  }
}

}  // namespace

ENGINE_DESCRIBE(PrivacySumWindow) { type.Base<engine::Component>(); }

// Returns the registered window or builds a hidden one, which Show then makes visible. It is null,
// and logged, when the template cannot be loaded, so callers have to test it.
PrivacySumWindow* PrivacySumWindow::Instance() {
  if (PrivacySumWindow* window = TheSumWindow().Get()) return window;
  const auto* prefab = engine::Assets::Load<engine::Template>(std::string(kTemplate) + ".prefab");
  if (!prefab) {
    engine::LogError("path:Prefabs/PrivacySumWindow没有找到隐私弹窗的预制体");
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab);
  auto& window = object.AddComponent<PrivacySumWindow>();
  object.SetActive(false);
  return &window;
}

bool PrivacySumWindow::Exists() { return static_cast<bool>(TheSumWindow()); }

// Close sets the closed flag before it destroys the object, so a window on its way out does not
// count as showing.
bool PrivacySumWindow::Showing() {
  const PrivacySumWindow* window = TheSumWindow().Get();
  return window && !window->closed && window->Object().IsActive();
}

void PrivacySumWindow::OnCreate() {
  // Registers the window before anything else, so Instance finds it. The paths below are those of
  // the template's objects and have to change together with it; each use tests its part first.
  TheSumWindow() = engine::Ref<PrivacySumWindow>(this);
  engine::SceneObject& root = Object();
  m_title = Part<engine::Label>(root, "bg/title");
  m_bg = Part<engine::Image>(root, "bg");
  m_item = Part<engine::Button>(root, "bg/Scroll View/Viewport/Content/item");
  m_itemImage = Part<engine::Image>(root, "bg/Scroll View/Viewport/Content/item/Image");
  m_itemText = Part<engine::Label>(root, "bg/Scroll View/Viewport/Content/item/Text");
  m_close = Part<engine::Button>(root, "bg/close");
  m_closeImage = Part<engine::Image>(root, "bg/close/Image");
  m_canvas = engine::Ref<engine::Canvas>(root.GetComponent<engine::Canvas>());
  // The agreement data carries no title of its own, so the window names itself in the game's language, as
  // the host's screens speak it (the consent's error texts keep the device's).
  if (m_title) m_title->SetText(engine::HostLanguage() == "sc" ? "隐私协议" : "Privacy agreements");
}

// Clears the reference only while it is this window's, so a newer window stays registered.
void PrivacySumWindow::OnDestroy() {
  if (TheSumWindow().Get() == this) TheSumWindow() = {};
}

// The rows exist only once Fill has run, so the first one is selected after it. Showing the window
// again replaces the callback and the sorting order but keeps the rows.
void PrivacySumWindow::Show(engine::Transform* parent, int sortingOrder, std::function<void()> closed) {
  if (parent) GetTransform().SetParent(parent, false);
  if (m_canvas) m_canvas->sortingOrder = sortingOrder;
  onClose = std::move(closed);
  Object().SetActive(true);
  if (!filled) Fill();
  if (!rows.empty() && rows.front()) rows.front()->Select();
}

void PrivacySumWindow::Fill() {
  filled = true;
  // The close button is wired before any check on the data, so a window that finds no agreements
  // can still be closed.
  if (m_close) m_close->onClick.Subscribe(this, [this] { Close(); });
  const PrivacyViewManager* manager =
      PrivacyViewManager::Exists() ? &PrivacyViewManager::Instance() : nullptr;
  const std::optional<std::string> data = manager ? manager->GetAssetJObject() : std::nullopt;
  const std::vector<AgreementEntry> agreements =
      manager ? manager->Agreements() : std::vector<AgreementEntry>{};
  // Data without any "agreements" reads as none; the error carries the data's text, empty without data.
  const nlohmann::json parsed = data ? engine::ParseOutsideJson(*data) : nlohmann::json();
  // Without data the JSON is null and fails the object test as well. The template's row is hidden
  // then, as it would otherwise show its placeholder.
  if (!parsed.is_object() || !parsed.contains("agreements")) {
    engine::LogError("下发的隐私json中，不存在字段agreements的值{}", data.value_or(""));
    if (m_item) m_item->Object().SetActive(false);
    return;
  }
  if (!m_item) return;
  // The template's own row carries all granted names in one text and opens the host's dialog; each
  // agreement not yet granted gets a copy of the row that opens its page.
  auto [grantedText, others] = Rows(agreements);
  if (m_itemText) m_itemText->SetText(grantedText);
  m_item->onClick.Subscribe(this, [] {
    if (PrivacyViewManager::Exists()) PrivacyViewManager::Instance().ShowPopWindow(0, nullptr);
  });
  rows.emplace_back(m_item.Get());
  for (const AgreementEntry& agreement : others) {
    // The copies go under the same parent as the original row, after it, in the order of the data.
    engine::SceneObject& copy =
        engine::Instantiate(m_item->Object(), {.parent = m_item->GetTransform().Parent()});
    copy.GetTransform().SetLocalScale({1, 1, 1});
    if (engine::Transform* text = copy.GetTransform().Find("Text"))
      if (auto* label = text->Object().GetComponent<engine::Label>()) label->SetText(agreement.name);
    // The original row was found as a button, so its copy has one too and needs no test.
    auto* button = copy.GetComponent<engine::Button>();
    // The agreement is captured by value because the list it comes from ends with this method,
    // long before a click.
    button->onClick.Subscribe(this, [agreement] { OpenAgreement(agreement); });
    rows.emplace_back(button);
  }
}

// Without a web view nothing opens and the address is only logged, in the form the host gave it.
void PrivacySumWindow::OpenAgreement(const AgreementEntry& agreement) {
  const std::string url = CleanUrl(agreement.url);
  if (WebViewClient* client = AgreementPages()) {
    client->ShowOrCreateWebview(url,
                                OverrideWebviewSetting{.OpenPdns = true,
                                                       .WebviewOrientation = WebviewOrientation::Portrait,
                                                       .IsFade = false,
                                                       .IsShowToolBar = true});
  }
  engine::LogInfo("android url{}", agreement.url);
}

// The flag is set before the callback runs, so a callback that closes the window again changes
// nothing. The callback runs while the object still exists.
void PrivacySumWindow::Close() {
  if (closed) return;
  closed = true;
  if (onClose) onClose();
  engine::Destroy(&Object());
}

void PrivacySumWindow::OnFrame() {
  if (closed) return;
  // The agreements' review comes up over this window and takes the focus; closed, it gives it back.
  if (engine::HostScreen::AnyOpen()) {
    // Returning here also keeps keys meant for the host's screen from moving or closing this list.
    covered = true;
    return;
  }
  using engine::Keyboard;
  using engine::KeyCode;
  const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active();
  const auto padDown = [&](engine::GamepadControl control) { return pad && pad->Get(control).WentDown(); };
  if (Keyboard::WentDown(KeyCode::Escape) || padDown(engine::GamepadControl::Action2)) {
    Close();
    return;
  }
  // The rows and then the close button, one under the other.
  std::vector<engine::Button*> order;
  // The order is built anew each frame, leaving out rows whose button is gone.
  for (const auto& row : rows)
    if (row) order.push_back(row.Get());
  if (m_close) order.push_back(m_close.Get());
  const auto selected = std::ranges::find_if(order, [](engine::Button* each) { return each->IsSelected(); });
  // The exchange comes first so that the mark is cleared on the first free frame in any case. The
  // old button is selected again only if nothing in this window holds the selection.
  if (std::exchange(covered, false) && selected == order.end() && lastSelected) lastSelected->Select();
  if (selected != order.end()) lastSelected = engine::Ref<engine::Button>(*selected);
  WalkButtons(order, /*across=*/false);
}

// One name stands alone; A and B give "A和B"; A, B and C give "AB以及C". Names before the last one
// follow each other without a separator, and an empty list gives "".
std::string PrivacySumWindow::GrantedRowText(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i + 1 == names.size() && names.size() == 2) text += "和";
    if (i + 1 == names.size() && names.size() >= 3) text += "以及";
    text += names[i];
  }
  return text;
}

// Splits by isAuthorized and keeps the order within both parts. With none granted the first part
// is "".
std::pair<std::string, std::vector<AgreementEntry>> PrivacySumWindow::Rows(
    const std::vector<AgreementEntry>& agreements) {
  std::vector<std::string> granted;
  std::vector<AgreementEntry> others;
  for (const AgreementEntry& agreement : agreements) {
    if (agreement.isAuthorized) {
      granted.push_back(agreement.name);
    } else {
      others.push_back(agreement);
    }
  }
  return {GrantedRowText(granted), std::move(others)};
}

// Takes out every double quote, also inside the address. An empty result is logged and still
// returned, so the caller decides what to do with it.
std::string PrivacySumWindow::CleanUrl(std::string url) {
  std::erase(url, '"');
  if (url.empty()) engine::LogError("错误，链接为空");
  return url;
}

// Both parameters are taken by value because the coroutine still needs them after it has been
// suspended. Only a status of 200 gives the body; any other status, or an exception, gives none.
Task<std::optional<std::string>> PrivacySumWindow::GetHTMLString(std::shared_ptr<engine::HttpClient> client,
                                                                 std::string url) {
  std::shared_ptr<engine::HttpClient> sender = client;
  // The agreement client's defaults go to its own host alone, so a page elsewhere gets no identity from it.
  if (!client) {
    // Without the agreement client, one of its own for that address, which carries no identity.
    const auto origin = OriginOf(url);
    if (!origin) co_return std::nullopt;
    // The base address is cut at the first slash after the host, so a page at name/a/b gives name/
    // behind its scheme. With no path the search finds nothing, the whole address is taken and the
    // slash is added.
    sender = std::make_shared<engine::HttpClient>(url.substr(0, url.find('/', url.find("://") + 3)) + "/");
  }
  try {
    engine::HttpRequest request;
    request.url = url;
    const engine::HttpResponse response = co_await sender->Send(std::move(request));
    if (response.status == 200) co_return response.body;
  } catch (const std::exception& error) {
    engine::LogWarning("The agreement page could not be read: {}", engine::LogText(error));
  }
  co_return std::nullopt;
}

std::string LinkAgreementNames(std::string text, const std::vector<AgreementEntry>& agreements) {
  for (const AgreementEntry& agreement : agreements) {
    // An empty name would match at every position and the loop below would never end.
    if (agreement.name.empty()) continue;
    const std::string link = "<a href=\"" + agreement.url + "\">" + agreement.name + "</a>";
    // The search goes on behind the inserted link, or it would find the name inside that link
    // forever. In "Read Terms" with the url "u", Terms is found at 5, its link is 21 characters
    // long, and the search resumes at 26.
    for (size_t at = text.find(agreement.name); at != std::string::npos;
         at = text.find(agreement.name, at + link.size())) {
      text.replace(at, agreement.name.size(), link);
    }
  }
  return text;
}

ENGINE_DESCRIBE(PrivacyPopWindow) { type.Base<engine::Component>(); }

// Works like the list's Instance. The manager's SetHyperLinkColor also comes through here, so the
// popup may exist, hidden, before it is ever shown.
PrivacyPopWindow* PrivacyPopWindow::Instance() {
  if (PrivacyPopWindow* window = ThePopWindow().Get()) return window;
  const auto* prefab = engine::Assets::Load<engine::Template>(std::string(kTemplate) + ".prefab");
  if (!prefab) {
    engine::LogError("path:Prefabs/PrivacyPopWindow没有找到隐私弹窗的预制体");
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(*prefab);
  auto& window = object.AddComponent<PrivacyPopWindow>();
  object.SetActive(false);
  return &window;
}

bool PrivacyPopWindow::Exists() { return static_cast<bool>(ThePopWindow()); }

bool PrivacyPopWindow::Showing() {
  const PrivacyPopWindow* window = ThePopWindow().Get();
  return window && window->Object().IsActive();
}

void PrivacyPopWindow::OnCreate() {
  ThePopWindow() = engine::Ref<PrivacyPopWindow>(this);
  engine::SceneObject& root = Object();
  m_title = Part<engine::Label>(root, "title");
  m_agree = Part<engine::Button>(root, "content/agreeButton");
  m_refuse = Part<engine::Button>(root, "content/refuseButton");
  m_cancel = Part<engine::Button>(root, "content/cancelButton");
  m_reset = Part<engine::Button>(root, "content/resetButton");
  m_agreeText = Part<engine::Label>(root, "content/agreeButton/Text");
  m_refuseText = Part<engine::Label>(root, "content/refuseButton/Text");
  m_cancelText = Part<engine::Label>(root, "content/cancelButton/Text");
  m_resetText = Part<engine::Label>(root, "content/resetButton/Text");
  m_body = Part<VelkaroHyperlinkText>(root, "content/Scroll View/Viewport/Content");
  m_canvas = engine::Ref<engine::Canvas>(root.GetComponent<engine::Canvas>());
  // The buttons are wired once for the window's life, while the link listener comes and goes with
  // OnEnable and OnDisable.
  if (m_agree) m_agree->onClick.Subscribe(this, [this] { OnAgree(); });
  if (m_refuse) m_refuse->onClick.Subscribe(this, [this] { OnRefuse(); });
  if (m_cancel) m_cancel->onClick.Subscribe(this, [this] { OnCancel(); });
  if (m_reset) m_reset->onClick.Subscribe(this, [this] { OnReset(); });
}

void PrivacyPopWindow::OnEnable() {
  if (!m_body) return;
  // Dropping the old listener first keeps a repeated enable from leaving two, which would open a
  // page twice for one click.
  m_body->onHrefClick().Unsubscribe(linkListener);
  linkListener = m_body->onHrefClick().Subscribe(
      this, [](const VelkaroHyperlinkText::HyperlinkInfo& link) { OpenLink(link.linkUrl); });
}

void PrivacyPopWindow::OnDisable() {
  if (m_body) m_body->onHrefClick().Unsubscribe(linkListener);
  linkListener = {};
}

void PrivacyPopWindow::OnDestroy() {
  if (ThePopWindow().Get() == this) ThePopWindow() = {};
}

void PrivacyPopWindow::SetHyperLinkColor(float r, float g, float b, float a) {
  if (m_body) m_body->SetHyperLinkColorHtml(r, g, b, a);
}

// A popup hidden by cancel comes back through here with its texts as they were, since Fill runs
// once. Only the parent, the sorting order and the callback change.
void PrivacyPopWindow::Show(engine::Transform* parent, int sortingOrder, std::function<void()> callback) {
  if (parent) GetTransform().SetParent(parent, false);
  if (m_canvas) m_canvas->sortingOrder = sortingOrder;
  onClose = std::move(callback);
  Object().SetActive(true);
  if (!filled) Fill();
  // Fill leaves one of these two active: agree while consent is missing, cancel once it is stored.
  // The first active one gets the selection, so Enter or the pad works at once.
  for (const auto* button : {&m_agree, &m_cancel}) {
    if (*button && (*button)->Object().ActiveSelf()) {
      (*button)->Select();
      break;
    }
  }
}

void PrivacyPopWindow::Fill() {
  filled = true;
  const PrivacyViewManager* manager =
      PrivacyViewManager::Exists() ? &PrivacyViewManager::Instance() : nullptr;
  const std::optional<std::string> data = manager ? manager->GetAssetJObject() : std::nullopt;
  const nlohmann::json parsed = data ? engine::ParseOutsideJson(*data) : nlohmann::json();
  // Passing this test means that data came from the manager, which is why the pointer is used
  // without a test further down.
  if (!parsed.is_object()) return;
  const auto config = parsed.find("modalConfig");
  if (config == parsed.end()) return;
  // The host hands the texts over either as an object or as that object's JSON text.
  const nlohmann::json modal =
      config->is_string() ? engine::ParseOutsideJson(config->get<std::string>()) : *config;
  // A string that is not valid JSON, or that holds something other than an object, ends here and
  // leaves the template's texts in place.
  if (!modal.is_object()) return;
  if (m_title) m_title->SetText(TextOf(modal, "title"));
  // The names become links before the text is set, and a click on one comes back through the
  // listener from OnEnable.
  if (m_body) m_body->SetText(LinkAgreementNames(TextOf(modal, "text"), manager->Agreements()));
  if (m_agreeText) m_agreeText->SetText(TextOf(modal, "agreeButton"));
  if (m_refuseText) m_refuseText->SetText(TextOf(modal, "exitButton"));
  if (m_cancelText) m_cancelText->SetText(TextOf(modal, "cancelButton"));
  if (m_resetText) m_resetText->SetText(TextOf(modal, "disagreeButton"));
  // These four are kept because the warning is opened later from OnReset, when the parsed data is
  // gone. The cancel text serves both this window and the warning.
  warningTitle = TextOf(modal, "warningTitle");
  warningDesc = TextOf(modal, "warningDesc");
  cancelLabel = TextOf(modal, "cancelButton");
  resetAndExitLabel = TextOf(modal, "resetAndExitButton");

  // Without stored consent the player sees agree and refuse; with it, cancel and reset.
  const bool granted = manager->GetLocalGrantState();
  for (const auto* button : {&m_agree, &m_refuse})
    if (*button) (*button)->Object().SetActive(!granted);
  for (const auto* button : {&m_cancel, &m_reset})
    if (*button) (*button)->Object().SetActive(granted);
}

// The flag makes any further button press return at once, even if the object still gets one after
// Destroy.
void PrivacyPopWindow::Finish() {
  closed = true;
  engine::Destroy(&Object());
}

// The manager stores the consent and completes the start-up's task before the window goes.
void PrivacyPopWindow::OnAgree() {
  if (closed) return;
  if (PrivacyViewManager::Exists()) PrivacyViewManager::Instance().OnAgreeBtnClick();
  Finish();
}

// The manager stores the refusal, completes the task with false and asks the program to quit.
void PrivacyPopWindow::OnRefuse() {
  if (closed) return;
  if (PrivacyViewManager::Exists()) PrivacyViewManager::Instance().OnRefuseBtnClick();
  Finish();
}

// Hides the window without marking it closed, so the same one can be shown again and its buttons
// still answer.
void PrivacyPopWindow::OnCancel() {
  if (closed) return;
  if (onClose) onClose();
  Object().SetActive(false);
}

void PrivacyPopWindow::OnReset() {
  if (closed) return;
  // The first button carries the cancel text and has no action, so pressing it leaves the stored
  // consent as it is; the second one resets. This popup finishes while the warning is still open,
  // so the action captures nothing and looks up the hub and the manager when pressed.
  CommonUIUtils::ShowWindowTwoButton(warningTitle, warningDesc, cancelLabel, resetAndExitLabel, nullptr, [] {
    // The hub has to hear of the refusal first, because OnRefuseBtnClick ends by quitting the
    // program.
    if (AgentHub::Exists()) AgentHub::Instance().ReceiveHostMessage("recvDisAgreePrivacy", "");
    if (PrivacyViewManager::Exists()) PrivacyViewManager::Instance().OnRefuseBtnClick();
  });
  if (onClose) onClose();
  Finish();
}

// Needs no window, so the link listener can call it without holding one. The address is cleaned
// for the web view and logged as it came.
void PrivacyPopWindow::OpenLink(const std::string& url) {
  const std::string cleaned = PrivacySumWindow::CleanUrl(url);
  if (PrivacyViewManager::Exists()) {
    if (const auto& client = PrivacyViewManager::Instance().GetWebviewClient()) {
      client->ShowOrCreateWebview(cleaned,
                                  OverrideWebviewSetting{.OpenPdns = UsesPdns(),
                                                         .WebviewOrientation = WebviewOrientation::Portrait,
                                                         .IsFade = false,
                                                         .IsShowToolBar = true});
    }
  }
  engine::LogInfo("android url{}", url);
}

// The inactive pair is left out, so left and right move between the two visible buttons only.
void PrivacyPopWindow::OnFrame() {
  if (closed) return;
  // The two shown buttons, side by side.
  std::vector<engine::Button*> order;
  for (const auto* button : {&m_agree, &m_refuse, &m_cancel, &m_reset})
    if (*button && (*button)->Object().ActiveSelf()) order.push_back(button->Get());
  WalkButtons(order, /*across=*/true);
}

// Each hook is set only while it is empty, so one plugged in earlier stays, and calling this again
// for a new manager changes nothing.
void UseKitWindows() {
  using Action = std::function<void()>;
  // The host's consent dialog opens its agreements where the game's own list opens them.
  engine::HostPages& hostPages = engine::HostPageViewer();
  // The open hook stands for all three: when it is set already, showing and close are left alone
  // too.
  if (!hostPages.open) {
    hostPages.open = [](const std::string& url) {
      WebViewClient* client = AgreementPages();
      if (!client) return false;
      client->ShowOrCreateWebview(PrivacySumWindow::CleanUrl(url),
                                  OverrideWebviewSetting{.OpenPdns = UsesPdns(),
                                                         .WebviewOrientation = WebviewOrientation::Portrait,
                                                         .IsFade = false,
                                                         .IsShowToolBar = true});
      // The answer is whether the web view is really up after the call. With no web view the hook
      // has already answered false above.
      return client->IsShowing();
    };
    hostPages.showing = [] {
      const WebViewClient* client = AgreementPages();
      return client && client->IsShowing();
    };
    hostPages.close = [] {
      if (WebViewClient* client = AgreementPages()) client->Close();
    };
  }
  if (!PrivacyViewManager::ShowErrorWindow) {
    PrivacyViewManager::ShowErrorWindow = [](std::string title, std::string message, std::string button,
                                             Action onButton) {
      // If the popup cannot be shown, its button's action runs at once, so an error that should
      // end in quitting still does.
      if (!CommonUIUtils::ShowWindowOneButton(title, message, button, onButton) && onButton) onButton();
    };
  }
  if (!PrivacyViewManager::ShowRetryWindow) {
    PrivacyViewManager::ShowRetryWindow = [](std::string title, std::string message, std::string confirm,
                                             Action onConfirm, std::string cancel, Action onCancel) {
      // When this popup cannot be shown the cancel action runs, not the confirm one: for the
      // manager's retry question that means quitting and not fetching again without end.
      if (!CommonUIUtils::ShowWindowTwoButton(title, message, confirm, cancel, onConfirm, onCancel) &&
          onCancel)
        onCancel();
    };
  }
  if (!PrivacyViewManager::ShowSumWindow) {
    PrivacyViewManager::ShowSumWindow = [](PrivacyViewManager& manager, int sortingOrder, Action onClose) {
      // The list is placed under the manager's object, which outlives scene loads. If its template
      // is missing nothing opens and the callback is not called.
      if (PrivacySumWindow* window = PrivacySumWindow::Instance())
        window->Show(&manager.GetTransform(), sortingOrder, std::move(onClose));
    };
  }
  if (!PrivacyViewManager::ShowSpinner) {
    PrivacyViewManager::ShowSpinner = [](bool shown) {
      if (shown) {
        LoadingManager::Show();
      } else {
        LoadingManager::Hide();
      }
    };
  }
}

}  // namespace sdk
