/*
 * Runs the consent step of the start-up and hands its outcome to the caller as a task. Init reads
 * the distribution's configuration: an unusable one completes the task with false, a switched-off
 * policy with true, and otherwise NativeFetch asks the host for its agreement JSON and completes
 * with true even when that text is empty or broken. Text that parses is kept in the data field,
 * which the windows read later through GetAssetJObject and Agreements. Consent is the word True or
 * False in a file, and SetPaths has to run before that file or the cache is read. The retry path
 * starting at HandleHasNetWork decides by the fetched JSON, the cached copy and that file.
 */
#include "sdk/transport/privacy/privacy_view_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/host/host_screens.h"
#include "engine/net/device.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/transport/core/observable.h"
#include "sdk/transport/privacy/privacy_windows.h"
#include "sdk/transport/rpc/safe_dns.h"

namespace sdk {
namespace {

using Json = nlohmann::ordered_json;

// A static inside a function is built on first use, so static initialization in another source
// file cannot find it unbuilt. It is empty until PrivacyViewManager::Instance fills it.
engine::Ref<PrivacyViewManager>& TheManager() {
  static engine::Ref<PrivacyViewManager> manager;
  return manager;
}

// One dialog text in three languages. The ids of the failure texts double as error codes:
// OnFetchFailed looks up the text by errorCode and then appends the same number.
struct TextNode {
  int id;
  const char* zh;
  const char* en;
  const char* vi;
};

// The ids have gaps: 9 to 11 have no entry, so TextIn logs them and returns "". The texts that
// announce an error code end in a colon because the code is appended straight after them.
constexpr TextNode kTexts[] = {
    {1, "网络错误！", "Network Error！", "Lỗi mạng!"},
    {2, "返回", "Back", "Trở về"},
    {3, "警告", "Warning", "Cảnh báo"},
    {4, "退出", "Exit", "Thoát"},
    {5, "错误", "Error", "Lỗi"},
    {6, "重试", "Retry", "Thử lại"},
    {7, "隐私配置解析错误，错误码：",
     "The privacy configuration resolution failed,Error Code:", "Lỗi giải mã cấu hình riêng tư, Mã Lỗi:"},
    {8, "游戏配置解析错误", "The game configuration resolution failed", "Lỗi giải mã cấu hình trò chơi"},
    {12, "获取隐私数据超时，错误码：",
     "Get privacy configuration timeout,Error Code:", "Quá thời gian khi lấy cấu hình riêng tư, Mã Lỗi:"},
    {13, "隐私数据接口异常，错误码：",
     "The privacy api exception,Error Code:", "Lỗi ngoại lệ API dữ liệu riêng tư, Mã Lỗi:"},
    {14, "隐私数据接口未知错误，错误码：",
     "The privacy api unknown error,Error Code:", "Lỗi không xác định từ API dữ liệu riêng tư, Mã Lỗi:"},
    {15, "证书校验失败，请检查设备的系统时间是否正确，错误码：",
     "Certificate verification failed, please check if the device's system time is accurate.Error Code:",
     "Xác minh chứng chỉ thất bại, vui lòng kiểm tra xem thời gian hệ thống của thiết bị có chính xác không. "
     "Mã "
     "Lỗi:"},
};

// A boolean as the host writes it: true, or its text in any case.
bool FlagOf(const Json& value) {
  // "TRUE" and "True" give true; the number 1 and the text "1" give false, since a value has to be
  // a boolean or that word.
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return false;
  std::string text = value.get<std::string>();
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true";
}

// Reads a member as text whatever its type: missing or null gives "", and the number 5 gives "5"
// through dump. OnFetchSucceeded relies on this to compare ids, so 5 and "5" count as the same id.
std::string TextOf(const Json& object, std::string_view member) {
  if (!object.is_object()) return "";
  const auto found = object.find(member);
  if (found == object.end()) return "";
  return found->is_string() ? found->get<std::string>() : (found->is_null() ? "" : found->dump());
}

}  // namespace

ENGINE_DESCRIBE(PrivacyViewManager) { type.Base<Component>(); }

std::string PrivacyLanguage() { return engine::DeviceFacts::Language(); }

LocalizeManager& LocalizeManager::Instance() {
  static LocalizeManager manager;  // Made once, under the language's own lock.
  return manager;
}

// The id is looked up first and the language second, so an unknown id gives "" in any language,
// while a known id with an unknown language such as "fr" gives the English text.
std::string LocalizeManager::TextIn(int id, std::string_view code) {
  for (const TextNode& node : kTexts) {
    if (node.id != id) continue;
    if (code == "zh") return node.zh;
    if (code == "vi") return node.vi;
    if (code != "en") engine::LogInfo("字体 ID:{}language:{}版本不存在！已使用默认语言{}", id, code, "en");
    return node.en;
  }
  engine::LogError("字体ID{}不存在！", id);
  return "";
}

std::string LocalizeManager::GetLocalTextById(int id) const { return TextIn(id, PrivacyLanguage()); }

// The entries keep the order of the array, and duplicates stay. An item that is not an object
// still yields an entry, with an empty name and url and no authorization.
std::vector<AgreementEntry> ReadAgreements(const std::string& json, bool& hasAgreements) {
  std::vector<AgreementEntry> entries;
  const Json data = engine::ParseOutsideJson<Json>(json);
  // A text that does not parse is not an object, so it ends here as false. The tests must stay in
  // this order, because reading a missing key of a const JSON object is undefined. An empty array
  // still counts as having agreements.
  hasAgreements = data.is_object() && data.contains("agreements") && data["agreements"].is_array();
  if (!hasAgreements) return entries;
  for (const Json& item : data["agreements"]) {
    AgreementEntry entry{.name = TextOf(item, "name"), .url = TextOf(item, "url")};
    if (item.is_object() && item.contains("isAuthorized")) entry.isAuthorized = FlagOf(item["isAuthorized"]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The first call builds everything: the popups are plugged in before the manager exists, so it can
// report an error from its first step, and the bridge goes on the same object, so both survive
// scene loads together. Callers that must not create a manager ask Exists first.
PrivacyViewManager& PrivacyViewManager::Instance() {
  if (!TheManager()) {
    UseKitWindows();
    engine::SceneObject& object = engine::SceneObject::Create(std::string(kObjectName));
    engine::Scenes::KeepAcrossLoads(object);
    TheManager() = engine::Ref<PrivacyViewManager>(&object.AddComponent<PrivacyViewManager>());
    object.AddComponent<PrivacyNativeBridge>();
  }
  return *TheManager();
}

namespace {

engine::Ref<PrivacyNativeBridge>& TheBridge() {
  static engine::Ref<PrivacyNativeBridge> bridge;
  return bridge;
}

}  // namespace

ENGINE_DESCRIBE(PrivacyNativeBridge) { type.Base<engine::Component>(); }

PrivacyNativeBridge* PrivacyNativeBridge::Instance() { return TheBridge().Get(); }

void PrivacyNativeBridge::OnCreate() { TheBridge() = engine::Ref<PrivacyNativeBridge>(this); }

// The reference is cleared only while it still points at this bridge, so the end of an old one
// does not drop a newer one that has registered since.
void PrivacyNativeBridge::OnDestroy() {
  if (TheBridge().Get() == this) TheBridge() = {};
}

// A missing hub and a thrown std::exception both end as "", which FetchDataSyncAndroid treats as a
// failed read.
std::string PrivacyNativeBridge::GetPrivacyJson() {
  try {
    if (AgentHub::Exists()) return AgentHub::Instance().callGetProtocolsJson();
    engine::LogWarning("The host's agreements cannot be read before the agent hub is made");
  } catch (const std::exception& error) {
    engine::LogError("The host's agreements could not be read: {}", engine::LogText(error));
  }
  return "";
}

void PrivacyNativeBridge::ShowAndroidPrivacyWindow() {
  if (AgentHub::Exists()) AgentHub::Instance().callShowPrivacy();
}

bool PrivacyViewManager::Exists() { return static_cast<bool>(TheManager()); }

// HandleHasNetWork may be waiting between two attempts. It keeps its own token, sees the
// cancellation when it wakes, and returns without touching the members that are gone by then.
PrivacyViewManager::~PrivacyViewManager() { retryWaits.Cancel(); }

// The paths are static and are set again at each start-up run. SaveLocalGrantState calls this
// itself when the folder is still empty.
void PrivacyViewManager::SetPaths() {
  const engine::Path data(FileUtil::PersistentDataPath());
  folder = data / "Privacy";
  cacheFile = data / "Privacy/cache.txt";
  grantStateFile = data / "Privacy/grant_state.txt";
}

Task<PrivacyResult> PrivacyViewManager::InitWithCommonHttpClient() {
  SetPaths();
  // Each run gets a fresh source, so a second call has its own result. The task is taken before
  // any branch can complete it; the caller may therefore receive one that has already finished.
  grantTask.emplace();
  const Task<PrivacyResult> task = grantTask->GetTask();
  const GameConfig* config = SdkConfigManager::gameConfig();
  // The configuration is tested before its rules, and both before ShowPrivacyPolicy is read
  // through them below.
  if (!config || !config->Distro.AdditionalRules) {
    engine::LogError("隐私V2 游戏配置解析错误");
    const LocalizeManager& texts = LocalizeManager::Instance();
    const auto quit = [] { engine::Application::Quit(); };
    if (ShowErrorWindow) {
      ShowErrorWindow(texts.GetLocalTextById(5), texts.GetLocalTextById(8), texts.GetLocalTextById(4), quit);
    } else {
      quit();
    }
    // The caller gets its failure at once, without waiting for the button of the error window.
    CompleteGrantTask(false, "游戏配置解析错误");
    return task;
  }
  // With the switch off the host is not asked and hasReady is left alone, so after a first run
  // GetAssetJObject still logs an error and returns none.
  if (!config->Distro.AdditionalRules->ShowPrivacyPolicy) {
    const std::string text =
        "隐私V2 在当前渠道配置已关闭！如需开启请前往中台配置面板勾选 ShowPrivacyPolicy 开关！";
    engine::LogInfo("{}", text);
    CompleteGrantTask(true, text);
    return task;
  }
  // The lookup is not awaited here. OnFetchFailed uses its addresses only if it has completed by
  // then.
  if (config->Distro.getSdkConfigBuild().usePDns) pdnsLookup.emplace(GetIpByPdns());
  engine::LogInfo(
      "隐私V2功能 在当前渠道配置已开启！如需关闭请前往中台配置面板取消勾选 ShowPrivacyPolicy 开关！");
  NativeFetch();
  return task;
}

// The spinner goes on before the host is asked, and CompleteGrantTask takes it off again. hasReady
// records that the host was asked, not that it gave anything, which is why GetAssetJObject also
// tests the data.
void PrivacyViewManager::NativeFetch() {
  ShowLoading(true);
  errorCode = 7;
  serviceErrorCode.clear();
  FetchDataSyncAndroid();
  fromHost = true;
  hasReady = true;
  CompleteGrantTask(true, "安卓原生");
}

Task<PrivacyResult> PrivacyViewManager::Init() { return InitWithCommonHttpClient(); }

// The parsed form goes to the data field for the windows, while lastFetch keeps the host's text as
// it came, which is what OnFetchSucceeded writes to the cache. lastFetch is static, so it outlives
// a manager.
void PrivacyViewManager::FetchDataSyncAndroid() {
  PrivacyNativeBridge* bridge = PrivacyNativeBridge::Instance();
  privacyJson = bridge ? bridge->GetPrivacyJson() : std::string();
  // The agreement data names pages, never a credential, so it may be logged.
  engine::LogInfo("获取到安卓的隐私配置:\n{}", privacyJson);
  if (privacyJson.empty()) {
    engine::LogWarning("[中台] 获取到安卓的隐私配置为空,请检查是否没有设置安卓的隐私启动Activity");
    lastFetch.isOK = false;
  } else {
    const Json parsed = engine::ParseOutsideJson<Json>(privacyJson);
    if (parsed.is_discarded()) {
      engine::LogWarning("[中台] 从安卓原生解析隐私数据错误！");
    } else {
      data = parsed.dump();
      lastFetch.isOK = true;
    }
  }
  lastFetch.extra = privacyJson;
}

void PrivacyViewManager::ShowLoading(bool shown) {
  if (needLoading && ShowSpinner) ShowSpinner(shown);
}

// The spinner goes off before the result goes out. Without a grant task, as before the first Init,
// the result is only stored.
void PrivacyViewManager::CompleteGrantTask(bool isAgree, std::string extra) {
  ShowLoading(false);
  result = {.isOK = isAgree, .extra = std::move(extra)};
  // The first result the caller sees stands.
  if (grantTask) grantTask->Complete(result);
}

std::optional<std::string> PrivacyViewManager::GetAssetJObject() const {
  if (hasReady && data) return data;
  engine::LogError("Privacy: the agreement data was asked for before it arrived");
  return std::nullopt;
}

// Unlike GetAssetJObject this does not ask for hasReady. The flag from ReadAgreements is dropped,
// so data without agreements and data with an empty list look the same to the caller.
std::vector<AgreementEntry> PrivacyViewManager::Agreements() const {
  bool hasAgreements = false;
  return data ? ReadAgreements(*data, hasAgreements) : std::vector<AgreementEntry>{};
}

// The sorting order and the callback go unused, since the host draws its own dialog over the game.
void PrivacyViewManager::ShowPopWindow(int, std::function<void()>) {
  if (!hasReady) {
    engine::LogError("中台 隐私模块 行为：ShowPopWindow Reason:还未获取到隐私数据!");
    return;
  }
  if (PrivacyNativeBridge* bridge = PrivacyNativeBridge::Instance()) bridge->ShowAndroidPrivacyWindow();
}

// The host's text is read again before the window opens, because the window fills itself from the
// data when it is shown. Before the data is ready nothing opens and the callback is not called.
void PrivacyViewManager::ShowPrivacyPage(int sortingOrder, std::function<void()> callback) {
  if (!hasReady) {
    engine::LogError("中台 隐私模块 行为：ShowPrivacyPage Reason:还未获取到隐私数据!");
    return;
  }
  // The agreements' names as the host has them now, in the language the game has switched to since.
  if (fromHost) FetchDataSyncAndroid();
  if (ShowSumWindow) ShowSumWindow(*this, sortingOrder, std::move(callback));
}

void PrivacyViewManager::SetHyperLinkColor(float r, float g, float b, float a) {
  // The clamp keeps each channel to two hex digits, and adding 0.5 rounds to the nearest byte: 0.5
  // gives 127.5 + 0.5 = 128, written 80, and 1 gives 255.5, cut to 255, written FF. Blue with full
  // alpha gives the default #0000FFFF.
  const auto byte = [](float value) { return static_cast<int>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f); };
  hyperLinkColor = fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
  // Instance builds the popup, hidden, when there is none yet, so the colour can be set before the
  // first show. It is null when the template is missing.
  if (PrivacyPopWindow* window = PrivacyPopWindow::Instance()) window->SetHyperLinkColor(r, g, b, a);
}

// The count is shared by all managers. With 0 or less HandleHasNetWork makes no attempt and goes
// straight to OnFetchFailed.
void PrivacyViewManager::SetRetryTimes(int times, std::function<void()> callback) {
  retryTimes = times;
  if (callback) retryFinished.push_back(std::move(callback));
}

std::optional<std::string> PrivacyViewManager::GetCachePrivacy() const {
  auto text = engine::ReadOwnTextFile(cacheFile);
  if (!text) engine::LogInfo("缓存路径{}未获取到隐私的缓存，可能是第一次安装", cacheFile.string());
  return text;
}

std::string PrivacyViewManager::GetLocalArea() { return engine::DeviceFacts::Region(); }

Task<bool> PrivacyViewManager::NetworkCheck() {
  // The probe of an outside address is never sent: the game reaches no host but its services, and the
  // answer would not be used. So it never finishes.
  constexpr bool kProbeDone = false;
  double focused = 0, real = 0;
  // Ends after 10 s with the focus or 30 s in all: 20 rounds of half a second when the game keeps
  // the focus, 60 when it never has it. Each round waits before it looks, so even a present
  // network is reported after one wait.
  while (focused < 10 && real < 30) {
    co_await Delay(0.5);
    if (engine::Application::IsFocused()) focused += 0.5;
    real += 0.5;
    engine::LogInfo("ping:{}", kProbeDone ? "True" : "False");
    if (engine::DeviceFacts::IsNetworkReachable()) co_return true;
  }
  co_return engine::DeviceFacts::IsNetworkReachable();
}

void PrivacyViewManager::SaveLocalGrantState(bool granted) {
  if (folder.empty()) SetPaths();
  std::error_code error;
  // A failure to make the folder is not handled here; the write below then fails and is logged.
  std::filesystem::create_directories(folder, error);
  if (engine::WriteFileAtomically(grantStateFile, granted ? "True" : "False"))
    engine::LogError("The consent could not be written to {}", grantStateFile.string());
}

// No readable file means no consent. The whole text has to be the word in any case, since nothing
// is trimmed here.
bool PrivacyViewManager::GetLocalGrantState() const {
  auto text = engine::ReadOwnTextFile(grantStateFile);
  if (!text) {
    engine::LogInfo("缓存路径{}未获取到隐私的缓存，可能是第一次安装或者清除了数据！",
                    grantStateFile.string());
    return false;
  }
  std::string value = *text;
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value == "true";
}

void PrivacyViewManager::OnAgreeBtnClick() {
  SaveLocalGrantState(true);
  CompleteGrantTask(true, "");
}

// The refusal is stored and reported before Quit, so the next start finds it in the file.
void PrivacyViewManager::OnRefuseBtnClick() {
  SaveLocalGrantState(false);
  CompleteGrantTask(false, "");
  engine::Application::Quit();
}

}  // namespace sdk

namespace sdk {

// With the default of 2 attempts and a host that gives nothing, this reads, waits 3 s, reads,
// waits 3 s and then goes to OnFetchFailed, since the wait also follows the last attempt. A fresh
// source is made for each run so that an earlier cancellation does not stop it.
Task<> PrivacyViewManager::HandleHasNetWork() {
  retryWaits = engine::CancellationSource();
  const engine::CancellationToken cancelled = retryWaits.Token();
  bool fetched = false;
  for (int attempt = 0; attempt < retryTimes; ++attempt) {
    FetchDataSyncAndroid();
    fetched = lastFetch.isOK;
    engine::LogInfo("当前第{}次尝试拉取数据,结果{}", attempt, fetched ? "True" : "False");
    if (fetched) break;
    engine::LogError("失败,等待3S后重试");
    co_await Delay(kRetryDelaySeconds);
    if (cancelled.IsCancelled()) {
      engine::LogInfo("FetchPrivacyTask cancelled");
      co_return;
    }
  }
  // The program may have quit during a wait; no window or result follows then.
  if (engine::Application::HasQuit()) {
    engine::LogInfo("Privacy Application is not playing, return");
    co_return;
  }
  ShowLoading(false);
  // A failed fetch stands as a JSON null, which is not discarded, so it falls through to
  // OnFetchFailed. So do broken text and a modalConfig that is missing, null, {} or []. Anything
  // else goes to OnFetchSucceeded and returns.
  const Json parsed = fetched ? engine::ParseOutsideJson<Json>(lastFetch.extra) : Json();
  if (fetched && parsed.is_discarded()) {
    engine::LogError("解析隐私数据异常{}", lastFetch.extra);
    errorCode = 7;
  } else if (fetched &&
             (!parsed.is_object() || !parsed.contains("modalConfig") || parsed["modalConfig"].empty())) {
    engine::LogError("拉取到的隐私数据json中，不含有modalConfig字段的数据{}", lastFetch.extra);
  } else if (fetched) {
    OnFetchSucceeded(lastFetch.extra);
    co_return;
  }
  OnFetchFailed();
}

// The caller must have checked that the text is an object with a modalConfig, since that member is
// read below without a test.
void PrivacyViewManager::OnFetchSucceeded(const std::string& text) {
  hasReady = true;
  const Json current = engine::ReadOutsideJson<Json>(text);
  data = current.dump();
  // The cached copy has to be read before it is overwritten below, or old and new ids would always
  // match. No cache, an empty one or a broken one counts as new; two texts without an id both read
  // as "" and count as the same.
  bool isNew = true;
  if (const auto cached = GetCachePrivacy(); cached && !cached->empty()) {
    const Json old = engine::ParseOutsideJson<Json>(*cached);
    if (old.is_discarded()) {
      engine::LogWarning("隐私 缓存的隐私配置可能出现了问题。进行覆盖");
    } else {
      isNew = TextOf(old, "id") != TextOf(current, "id");
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (engine::WriteFileAtomically(cacheFile, text)) engine::LogError("The agreements could not be cached");
  const bool visible = current["modalConfig"].is_object() &&
                       current["modalConfig"].contains("modalVisible") &&
                       FlagOf(current["modalConfig"]["modalVisible"]);
  // Say the id goes from 1 to 2 while consent is stored. With modalVisible true the consent is
  // reset and the host's dialog asks again; with it false the old consent stands and the task
  // completes. Without stored consent the dialog comes up in either case.
  if (isNew && visible) {
    SaveLocalGrantState(false);
    if (PrivacyNativeBridge* bridge = PrivacyNativeBridge::Instance()) bridge->ShowAndroidPrivacyWindow();
  } else if (GetLocalGrantState()) {
    CompleteGrantTask(true, "");
  } else if (PrivacyNativeBridge* bridge = PrivacyNativeBridge::Instance()) {
    bridge->ShowAndroidPrivacyWindow();
  }
}

// Earlier consent outweighs the failure. Otherwise errorCode picks the text and is appended to it,
// so 7 reads "...Error Code:7", unless a service code takes the number's place.
void PrivacyViewManager::OnFetchFailed() {
  if (GetLocalGrantState()) {
    engine::LogInfo("本地存在隐私授权缓存，允许进入游戏");
    EnterWithEarlierConsent();
    return;
  }
  const LocalizeManager& texts = LocalizeManager::Instance();
  std::string message = texts.GetLocalTextById(errorCode) +
                        (serviceErrorCode.empty() ? std::to_string(errorCode) : serviceErrorCode);
  // The last part of the agreement host's first address tells support which server the device reached.
  if (pdnsLookup && pdnsLookup->IsCompleted() && !pdnsLookup->IsFaulted()) {
    const std::vector<std::string>& addresses = pdnsLookup->Result();
    // An address a.b.c.d adds " d". One without a dot is added whole, because rfind gives npos and
    // npos + 1 wraps to 0.
    if (!addresses.empty()) message += " " + addresses.front().substr(addresses.front().rfind('.') + 1);
  }
  AskToFetchAgain(message);
}

// The game goes on with or without a cached copy. hasReady follows the cache file alone, so
// without one ShowPrivacyPage declines to open.
void PrivacyViewManager::EnterWithEarlierConsent() {
  if (const auto cached = GetCachePrivacy()) {
    const Json old = engine::ParseOutsideJson<Json>(*cached);
    if (!old.is_discarded()) data = old.dump();
    hasReady = true;
  } else {
    hasReady = false;
  }
  CompleteGrantTask(true, "no fetch data but has agree privacy and client do not need pop state:False");
}

void PrivacyViewManager::AskToFetchAgain(const std::string& message) {
  const LocalizeManager& texts = LocalizeManager::Instance();
  // The action looks the manager up when the button is pressed instead of holding this, as the
  // popup may outlast the manager.
  const auto retry = [] {
    if (Exists()) TheManager()->NativeFetch();
  };
  const auto quit = [] { engine::Application::Quit(); };
  if (ShowRetryWindow) {
    ShowRetryWindow(texts.GetLocalTextById(5), message, texts.GetLocalTextById(6), retry,
                    texts.GetLocalTextById(4), quit);
  } else {
    quit();
  }
}

Task<std::vector<std::string>> PrivacyViewManager::GetIpByPdns() {
  const std::string base =
      agreementClient && agreementClient->HttpClient() ? agreementClient->HttpClient()->BaseAddress() : "";
  // Cuts the scheme and then everything from the first port, path, query or fragment sign: after
  // the scheme, name:8443/path leaves name.
  std::string host = base.substr(base.find("://") == std::string::npos ? 0 : base.find("://") + 3);
  host = host.substr(0, host.find_first_of(":/?#"));
  // Turns the resolver's callback into something to await. The callback holds its own copy of the
  // source, and a result of none becomes an empty list below.
  engine::TaskSource<std::optional<std::vector<std::string>>> found;
  try {
    SafeDNSResolver::Resolve(host, [found](std::optional<std::vector<std::string>> addresses) {
      found.Complete(std::move(addresses));
    });
  } catch (const std::exception& error) {
    engine::LogError("{}", engine::LogText(error));
    co_return std::vector<std::string>{};
  }
  co_return (co_await found.GetTask()).value_or(std::vector<std::string>{});
}

// Takes the same two ways as OnFetchFailed, with the network text and no error code.
void PrivacyViewManager::OnNoNetwork() {
  const LocalizeManager& texts = LocalizeManager::Instance();
  if (GetLocalGrantState()) {
    EnterWithEarlierConsent();
    return;
  }
  AskToFetchAgain(texts.GetLocalTextById(1));
}

// With a cached copy the host's dialog comes up whatever consent is stored, and the grant task is
// not completed here. Without one the task ends with false.
void PrivacyViewManager::UseCachedData() {
  if (const auto cached = GetCachePrivacy()) {
    const Json old = engine::ParseOutsideJson<Json>(*cached);
    if (!old.is_discarded()) data = old.dump();
    if (PrivacyNativeBridge* bridge = PrivacyNativeBridge::Instance()) bridge->ShowAndroidPrivacyWindow();
    return;
  }
  const LocalizeManager& texts = LocalizeManager::Instance();
  const auto quit = [] { engine::Application::Quit(); };
  if (ShowErrorWindow) {
    ShowErrorWindow(texts.GetLocalTextById(3), texts.GetLocalTextById(1), texts.GetLocalTextById(4), quit);
  } else {
    quit();
  }
  CompleteGrantTask(false, "network error");
}

}  // namespace sdk
