#include "sdk/accounts/account_web_pages.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "engine/web/web_view.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/webview/web_page_settings.h"

namespace sdk::accounts {

namespace {

std::optional<AccountPageSettings>& Held() {
  static std::optional<AccountPageSettings> held;
  return held;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* PagePath(AccountWebPage::Kind kind) {
  switch (kind) {
    case AccountWebPage::Kind::BindPhone: return "/loading?redirectTo=/bind-phone?distroId=";
    case AccountWebPage::Kind::BindEmail: return "/loading?redirectTo=/bind-email?distroId=";
    case AccountWebPage::Kind::LogOff: return "/loading?redirectTo=/new-logoff-account?distroId=";
  }
  return "";
}

// The data of a page message: Base64URL of UTF-8 text. None when it is missing or does not decode.
std::optional<std::string> DecodeData(const WebViewClient::JSMessage& message) {
  const auto found = message.Args.find("data");
  if (found == message.Args.end()) return std::nullopt;
  try {
    return CryptUtil::DecodeBase64(CryptUtil::ConvertBase64URL2Base64(found->second));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The bound phone or address into the signed-in user; a reply that does not read leaves the user as it was.
void UpdateUser(const std::string& data, const char* member, std::optional<std::string> User::* field) {
  nlohmann::json parsed;
  try {
    parsed = engine::ReadOutsideJson(data);
    if (!parsed.is_object()) throw nlohmann::json::type_error::create(302, "the data is no object", nullptr);
  } catch (const nlohmann::json::exception& error) {
    LogHelper::Instance().LogError(std::string("JSON 格式错误: ") + error.what());
    return;
  }
  try {
    std::optional<std::string> value;
    if (const auto found = parsed.find(member); found != parsed.end() && !found->is_null()) {
      value = found->get<std::string>();
    }
    if (AccountStateManager::Instance) AccountStateManager::Instance->State.User.*field = std::move(value);
  } catch (const std::exception& error) {
    LogHelper::Instance().LogError(std::string("发生错误: ") + error.what());
  }
}

SdkEvents* Events() {
  return AccountStateManager::Instance ? &AccountStateManager::Instance->Events : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(AccountPageSettings) { ENGINE_FIELDS(productionBase, internalBase, internalDomainSuffix); }

const AccountPageSettings& AccountPageSettings::Get() {
  if (!Held()) {
    Held() = engine::FromJson<AccountPageSettings>(engine::Assets::ReadPackagedFile(kPackagedFile),
                                                   {.source = std::string(kPackagedFile)});
  }
  return *Held();
}

void AccountPageSettings::Use(AccountPageSettings settings) { Held() = std::move(settings); }

PageOrigin PageOrigin::Of(std::string_view url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return {};
  PageOrigin origin{.scheme = Lower(url.substr(0, schemeEnd))};
  std::string_view rest = url.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  std::string_view host = rest;
  std::string_view port;
  if (rest.starts_with('[')) {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return {};
    host = rest.substr(0, close + 1);
    if (close + 1 < rest.size() && rest[close + 1] == ':') port = rest.substr(close + 2);
  } else if (const size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host.empty()) return {};
  origin.host = Lower(host);
  if (port.empty()) {
    origin.port = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : 0;
  } else {
    int number = 0;
    for (const char c : port) {
      if (c < '0' || c > '9' || number > 65535) return {};
      number = number * 10 + (c - '0');
    }
    if (number > 65535) return {};
    origin.port = number;
  }
  return origin;
}

std::string AccountWebPage::BaseAddress(std::string_view serviceBaseAddress) {
  // A distribution for a local peer names the peer's front; every other opens the content's pages.
  if (const std::string& local = WebPageSettings::Current().accountPagesBase; !local.empty()) return local;
  const AccountPageSettings& settings = AccountPageSettings::Get();
  const std::string host = PageOrigin::Of(serviceBaseAddress).host;
  const std::string suffix = Lower(settings.internalDomainSuffix);
  const bool internal = !suffix.empty() && host.ends_with(suffix);
  return internal ? settings.internalBase : settings.productionBase;
}

std::string AccountWebPage::PageAddress(Kind kind, std::string_view base, std::string_view distroId) {
  return std::string(base) + PagePath(kind) + std::string(distroId);
}

std::optional<std::string> AccountWebPage::CookieScript(std::string_view token) {
  std::string escaped;
  for (const char c : token) {
    const auto byte = static_cast<unsigned char>(c);
    // A ";" would add cookie attributes, a control character end the statement or the cookie.
    if (c == ';' || byte < 0x20 || byte == 0x7F) return std::nullopt;
    if (c == '\\' || c == '\'') escaped += '\\';
    escaped += c;
  }
  // The two line separators end a line in older script engines; they stay inside the string escaped.
  for (const std::string_view separator : {"\u2028", "\u2029"}) {
    for (size_t at = escaped.find(separator); at != std::string::npos; at = escaped.find(separator, at + 6)) {
      escaped.replace(at, separator.size(), separator == "\u2028" ? "\\u2028" : "\\u2029");
    }
  }
  const std::string statement = "document.cookie = 'session=" + escaped + "; path=/';";
  return "!document ? window.onload = function() { " + statement + " } : " + statement;
}

AccountWebPage::AccountWebPage(Kind kind, std::shared_ptr<WebViewClient> webview, PageOrigin origin,
                               std::string token)
    : kind(kind),
      webview(std::move(webview)),
      origin(std::move(origin)),
      javaScriptCode(CookieScript(token)) {
  if (!IsBindPage()) resultData.reset();
}

void AccountWebPage::Open(Kind kind, VelkaroServiceCore& core) {
  std::shared_ptr<engine::HttpClient> http = core.HttpClient();
  const std::string base = BaseAddress(http ? http->BaseAddress() : std::string());
  Open(kind, core.WebViewClient, base, core.Context->DistroId(), core.Context->Token(),
       core.GameConfig.Distro.getSdkConfigBuild().usePDns);
}

void AccountWebPage::Open(Kind kind, std::shared_ptr<WebViewClient> webview, std::string base,
                          std::string distroId, std::string token, bool usePDns) {
  if (!webview) {
    LogHelper::Instance().LogWarning("no web view for the account pages");
    return;
  }
  if (webview->IsShowing()) {
    LogHelper::Instance().LogWarning("Webview Is Already Open");
    return;
  }
  std::shared_ptr<AccountWebPage> page(
      new AccountWebPage(kind, webview, PageOrigin::Of(base), std::move(token)));
  page->Attach();
  webview->ShowOrCreateWebview(PageAddress(kind, base, distroId),
                               OverrideWebviewSetting{.OpenPdns = usePDns,
                                                      .WebviewOrientation = WebviewOrientation::Portrait,
                                                      .IsFade = true,
                                                      .IsShowToolBar = true});
}

bool AccountWebPage::OnOwnOrigin() const {
  const std::shared_ptr<WebViewClient> client = webview.lock();
  const engine::WebView* view = client ? client->GetPluginWebView() : nullptr;
  return view && origin.IsValid() && PageOrigin::Of(view->Url()) == origin;
}

// The handlers hold the page; the close handler lets it go with them.
void AccountWebPage::Attach() {
  std::shared_ptr<AccountWebPage> self = shared_from_this();
  const std::shared_ptr<WebViewClient> webview = this->webview.lock();
  loadListener =
      webview->OnPageLoadFinish.Subscribe([self](WebViewClient& view, int status, std::string url) {
        self->OnPageLoadFinish(view, status, url);
      });
  messageListener = webview->OnJSMessageReceived.Subscribe(
      [self](WebViewClient& view, const WebViewClient::JSMessage& message) {
        self->OnMessage(view, message);
      });
  closeHandle = webview->AddOnWebviewShouldClose([self](WebViewClient&) { return self->OnShouldClose(); });
}

void AccountWebPage::Detach() {
  const std::shared_ptr<WebViewClient> webview = this->webview.lock();
  if (!webview) return;
  if (loadListener) webview->OnPageLoadFinish.Unsubscribe(*std::exchange(loadListener, std::nullopt));
  if (messageListener)
    webview->OnJSMessageReceived.Unsubscribe(*std::exchange(messageListener, std::nullopt));
  if (closeHandle) webview->RemoveOnWebviewShouldClose(std::exchange(closeHandle, nullptr));
}

void AccountWebPage::loginToWebview() {
  if (!OnOwnOrigin()) {
    LogHelper::Instance().LogWarning("the account page left its origin; its session is not handed over");
    return;
  }
  if (!javaScriptCode) {
    LogHelper::Instance().LogError("执行 JS 失败");
    return;
  }
  // The evaluation's result holds the cookie, so only its code is logged.
  webview.lock()->EvaluateJavaScript(*javaScriptCode,
                                     [](WebViewClient&, WebViewClient::JSEvaluateResult result) {
                                       if (result.IsOk) {
                                         LogHelper::Instance().Log("执行 JS 成功 " + result.ResultCode);
                                       } else {
                                         LogHelper::Instance().LogError("执行 JS 失败");
                                       }
                                     });
}

void AccountWebPage::OnPageLoadFinish(WebViewClient& view, int status, const std::string& url) {
  // A load elsewhere is no first load of the bind page.
  if (!OnOwnOrigin()) return;
  if (IsBindPage()) {
    if (loadListener) view.OnPageLoadFinish.Unsubscribe(*std::exchange(loadListener, std::nullopt));
    LogHelper::Instance().Log(fmt::format("webview load finish WebViewClient{} ,statusCode:{} url:{}",
                                          fmt::ptr(&view), status, url));
  } else {
    LogHelper::Instance().Log(fmt::format("webview loaq finish WebViewClient{} ,statusCode:{} url:{}",
                                          fmt::ptr(&view), status, url));
  }
  loginToWebview();
}

void AccountWebPage::OnMessage(WebViewClient& view, const WebViewClient::JSMessage& message) {
  LogHelper::Instance().Log(
      fmt::format("webview message received WebViewClient{}, message: {}", fmt::ptr(&view), message.Path));
  if (!OnOwnOrigin()) {
    LogHelper::Instance().LogWarning("ignored a message from a page of another origin");
    return;
  }
  if (IsBindPage() && message.Path == "send-message") {
    if (const auto action = message.Args.find("action-name"); action != message.Args.end()) {
      OnBindMessage(action->second, message);
    }
  }
  if (!IsBindPage() && message.Path == "logoff-finished") {
    LogHelper::Instance().Log("received logoff-finished message, logout");
    if (AccountStateManager::Instance) AccountStateManager::Instance->Logout();
  }
  if (message.Path == "refresh-token") {
    LogHelper::Instance().Log("received refresh-token message, login again");
    loginToWebview();
  }
}

void AccountWebPage::OnBindMessage(const std::string& action, const WebViewClient::JSMessage& message) {
  const bool phone = kind == Kind::BindPhone;
  if (action == (phone ? "bind-phone-success" : "bind-email-success")) {
    state = "0";
    resultData = DecodeData(message);
    LogHelper::Instance().Log(
        std::string(phone ? "received bind-phone-succes message, Invoke OnBindPhone Detatils:"
                          : "received bind-email-succes message, Invoke OnBindEmail Detatils:") +
        resultData.value_or(""));
    if (resultData) UpdateUser(*resultData, phone ? "phone" : "email", phone ? &User::Phone : &User::Email);
    if (SdkEvents* events = Events()) {
      phone ? events->BindPhone("0", resultData.value_or(""))
            : events->BindEmail("0", resultData.value_or(""));
    }
  } else if (action == (phone ? "bind-phone-failure" : "bind-email-failure")) {
    state = "1";
    resultData = DecodeData(message);
    LogHelper::Instance().Log(std::string(phone ? "received bind-phone-failure message, detatils:"
                                                : "received bind-email-failure message, detatils:") +
                              resultData.value_or(""));
  }
}

bool AccountWebPage::OnShouldClose() {
  // Keeps the page alive until the end of this call, though the handlers that hold it go.
  std::shared_ptr<AccountWebPage> self = shared_from_this();
  if (IsBindPage() && state != "0") {
    if (SdkEvents* events = Events()) {
      kind == Kind::BindPhone ? events->BindPhone(state, resultData.value_or(""))
                              : events->BindEmail(state, resultData.value_or(""));
    }
  }
  Detach();
  return true;
}

void AccountSdk::BindPhone() { AccountWebPage::Open(AccountWebPage::Kind::BindPhone, Core()); }
void AccountSdk::BindEmail() { AccountWebPage::Open(AccountWebPage::Kind::BindEmail, Core()); }
void AccountSdk::LogOff() { AccountWebPage::Open(AccountWebPage::Kind::LogOff, Core()); }
std::string AccountSdk::GetLogOffURL() {
  return AccountPageSettings::Get().productionBase + "/logoff-account";
}

}  // namespace sdk::accounts
