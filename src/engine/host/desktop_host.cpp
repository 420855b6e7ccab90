#include "engine/host/desktop_host.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/protected_store.h"
#include "engine/host/host_screens.h"
#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// Where the host's own messages go: the agent hub, and the native agent that takes the activity's.
constexpr std::string_view kHubPath = "AgentHub";
constexpr std::string_view kNativeAgentPath = "NativeAgent";

constexpr std::string_view kGooglePlayAgentClass = "com.velkaro.sdk.agent.GooglePlaySpecialAgent";
constexpr std::string_view kAndroidIdKey = "android_id";
constexpr std::string_view kLocaleClass = "java.util.Locale";
constexpr std::string_view kVersionClass = "android.os.Build$VERSION";

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Argument(const HostCall& call, size_t index) {
  return index < call.args.size() ? HostText(call.args[index]) : std::string();
}

}  // namespace

ENGINE_DESCRIBE(DesktopHostSettings) {
  ENGINE_FIELDS(channelId, country, sdkInt, privacySwitch, silentAccountSeconds);
}

DesktopHostSettings DesktopHostSettings::OfDistribution(const Path& folder) {
  DesktopHostSettings settings;
  if (folder.empty()) return settings;
  if (const std::optional<std::string> text = ReadTextFile(folder / kFile)) {
    Guarded("the host's settings", [&] {
      FromJson(*text, settings, {.source = (folder / kFile).string(), .allowUnknownMembers = true});
    });
  }
  std::error_code missing;
  if (std::filesystem::is_regular_file(folder / kProtocolsFile, missing))
    settings.protocolsFile = folder / kProtocolsFile;
  return settings;
}

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings(std::move(settings)) {
  objects[kActivity.id] = {.className = "engine.host.HostActivity"};
  if (!this->settings.screens) this->settings.screens = !Application::IsHeadless();
  if (*this->settings.screens) adMode = AdMode::Watch;
}

DesktopHost* DesktopHost::Installed() { return dynamic_cast<DesktopHost*>(&Host::Get()); }

HostValue DesktopHost::Call(const HostTarget& target, std::string_view method, std::vector<HostValue> args,
                            HostAccess access) {
  const HostCall call{
      .target = target, .method = std::string(method), .args = std::move(args), .access = access};
  Script script;
  bool announce = false;
  {
    const std::scoped_lock locked(lock);
    calls.push_back(call);
    if (const auto found = scripts.find(method); found != scripts.end()) script = found->second;
    announce = !std::exchange(agentsAnnounced, true);
  }
  if (announce) {
    // The host made its native agents as it started; it says so once, to the hub.
    Send({std::string(kHubPath), "recvAndroidAgentCreated", ""}, 0, /*keepUntilReceived=*/true);
    if (settings.privacySwitch) AskConsent(/*initial=*/true);
  }
  if (script) {
    if (std::optional<HostValue> answer = script(call)) return *answer;
  }
  const std::scoped_lock locked(lock);
  return Answer(call);
}

HostValue DesktopHost::Answer(const HostCall& call) {
  if (!call.target.object) return Static(call);
  if (call.target.object == kActivity) return Activity(call);
  NativeObject& object = ObjectOf(call.target.object);
  if (call.method == "toString") return object.text;
  if (object.className == kLocaleClass && call.method == "getCountry") return settings.country;
  return Agent(object, call);
}

HostValue DesktopHost::Activity(const HostCall& call) {
  const std::string& method = call.method;
  if (method == "getUnlinkAgent") return NewObject(Argument(call, 0));
  if (method == "callInitSdk") {
    InitSdk();
    return {};
  }
  if (method == "getFilesDir") return NewObject("java.io.File", FilesDir().string());
  if (method == "getAndroidID") return AndroidId();
  if (method == "callGetChannelId") return std::to_string(settings.channelId);
  if (method == "callGetProtocolsJson") {
    if (settings.protocolsFile.empty()) return std::string("{}");
    std::optional<std::string> text = ReadTextFile(ProtocolsFile());
    if (!text) LogWarning("The host has no agreements at {}", ProtocolsFile().string());
    return text.value_or("{}");
  }
  if (method == "callShowPrivacy") {
    AskConsent(/*initial=*/false);
    return {};
  }
  if (method == "toast") {
    LogInfo("[host] {}", Argument(call, 0));
    return {};
  }
  if (method == "callRequestAudioFocus") return true;
  if (method == "callCanShowExitDialog") return false;
  if (method == "callSetGameVersion") {
    gameVersion = Argument(call, 0);
    return {};
  }
  if (method == "callGetGameVersion") return gameVersion;
  if (method == "showExitDialog") {
    // The player answers yes.
    Send({std::string(kNativeAgentPath), "recvConfirmExit", Argument(call, 0)});
    return {};
  }
  if (method == "showDatePicker") {
    // A dialog that answers once, at the picked date or at the one it was opened at.
    const auto [year, month, day] =
        pickedDate.value_or(std::tuple(int(HostInteger(call.args.at(1))), int(HostInteger(call.args.at(2))),
                                       int(HostInteger(call.args.at(3)))));
    Send({Argument(call, 0), "onDateSet", fmt::format("{},{},{}", year, month, day)});
    return {};
  }
  for (const std::string_view text : {"callGetChannelTag", "callGetProduct", "callGetPrivacyJsonInfo"}) {
    if (method == text) return std::string();
  }
  // Role reports, audio focus and the rest are accepted.
  return {};
}

HostValue DesktopHost::Agent(NativeObject& agent, const HostCall& call) {
  if (call.method == "callLinkAgent") {
    agent.linkedPath = Argument(call, 0);
    return {};
  }
  if (call.method == "callCanShowExitDialog") return false;
  if (call.method == "callGetChannelId") return std::to_string(settings.channelId);
  if (Has(agent.className, "Account")) return AccountAgent(agent, call);
  if (Has(agent.className, "Ad")) return AdAgent(agent, call);
  // The platform features accept everything.
  return {};
}

HostValue DesktopHost::AccountAgent(NativeObject& agent, const HostCall& call) {
  if (call.method == "callLogin") {
    if (loginFails) {
      Send({agent.linkedPath, "recvLoginFail", "The channel refused the sign-in"});
    } else {
      const std::string login = fmt::format(
          R"({{"UserId":"desktop_user","ChannelUid":"desktop_channel_user","SdkLoginDetail":"","ChannelId":"{}"}})",
          settings.channelId);
      Send({agent.linkedPath, "recvLogin", login});
    }
  } else if (call.method == "callLogout") {
    Send({agent.linkedPath, "recvLogout", Argument(call, 0)});
  }
  return {};
}

HostValue DesktopHost::AdAgent(NativeObject& agent, const HostCall& call) {
  const std::string adId = Argument(call, 0);
  if (call.method == "callLoadAd") {
    loadedAds.insert(adId);
  } else if (call.method == "callIsAdReady") {
    return loadedAds.contains(adId);
  } else if (call.method == "callShowAd") {
    loadedAds.erase(adId);
    switch (adMode) {
      case AdMode::Complete:
        for (const char* message : {"recvAdShow", "recvAdComplete", "recvAdClose"}) {
          Send({agent.linkedPath, message, adId});
        }
        break;
      case AdMode::Skip:
        // Closed before it completed: no reward.
        for (const char* message : {"recvAdShow", "recvAdClose"}) Send({agent.linkedPath, message, adId});
        break;
      case AdMode::Fail: Send({agent.linkedPath, "recvAdFail", adId}); break;
      case AdMode::Watch: {
        // The card is made on the main thread in a later frame, as a phone's ad activity would start.
        const std::string path = agent.linkedPath;
        Send({path, "recvAdShow", adId});
        PostToMainThread([path, adId] {
          HostAdCard::Show([path, adId] { Host::Send({path, "recvAdComplete", adId}); },
                           [path, adId] { Host::Send({path, "recvAdClose", adId}); });
        });
        break;
      }
    }
  }
  return {};
}

HostValue DesktopHost::Static(const HostCall& call) {
  const std::string& className = call.target.className;
  const std::string& method = call.method;
  if (className == kHostPlayerClass && method == "currentActivity") return kActivity;
  if (className == kGooglePlayAgentClass) throw HostClassMissing(className);
  if (className == kVersionClass && method == "SDK_INT") return int64_t{settings.sdkInt};
  if (className == kLocaleClass && method == "getDefault") return NewObject(std::string(kLocaleClass));
  if (method == "getAndroidID") return AndroidId();
  if (method == "checkPermissions") return true;
  if (method == "canReadFromLogcat") return false;
  if (method == "GetGDPRState" || method == "GetMetaLDU") return int64_t{-1};
  // System name resolution.
  if (method == "getIPsV4ByHost") return std::string();
  // Screenshot helpers, mediation, consent and social SDKs accept what they are told.
  return {};
}

void DesktopHost::Release(HostObject object) {
  const std::scoped_lock locked(lock);
  if (const auto found = objects.find(object.id); found != objects.end() && object != kActivity) {
    found->second.released = true;
  }
}

bool DesktopHost::AttachCurrentThread() { return true; }
void DesktopHost::DetachCurrentThread() {}

void DesktopHost::ScriptAnswer(std::string method, Script script) {
  const std::scoped_lock locked(lock);
  scripts[std::move(method)] = std::move(script);
}

void DesktopHost::ClearScripts() {
  const std::scoped_lock locked(lock);
  scripts.clear();
}

std::vector<HostCall> DesktopHost::Calls() const {
  const std::scoped_lock locked(lock);
  return calls;
}

std::vector<HostCall> DesktopHost::CallsTo(std::string_view method) const {
  const std::scoped_lock locked(lock);
  std::vector<HostCall> found;
  for (const HostCall& call : calls) {
    if (call.method == method) found.push_back(call);
  }
  return found;
}

void DesktopHost::ClearCalls() {
  const std::scoped_lock locked(lock);
  calls.clear();
}

std::vector<std::string> DesktopHost::LinkedPaths() const {
  const std::scoped_lock locked(lock);
  std::vector<std::string> paths;
  for (const auto& [id, object] : objects) {
    if (!object.linkedPath.empty()) paths.push_back(object.linkedPath);
  }
  return paths;
}

HostObject DesktopHost::NewObject(std::string className, std::string text) {
  const HostObject object{nextObject++};
  objects[object.id] = {.className = std::move(className), .text = std::move(text)};
  return object;
}

DesktopHost::NativeObject& DesktopHost::ObjectOf(HostObject object) {
  const auto found = objects.find(object.id);
  if (found == objects.end() || found->second.released) {
    throw HostError(fmt::format("the host has no object {}", object.id));
  }
  return found->second;
}

void DesktopHost::InitSdk() {
  for (const auto& [id, object] : objects) {
    if (object.linkedPath.empty() || object.released) continue;
    const bool silent = silentAccounts && Has(object.className, "Account");
    Send({object.linkedPath, "recvSdkInitSuccess", ""}, silent ? settings.silentAccountSeconds : 0);
  }
}

// The host keeps the player's consent in its own folder, for the agreement set it was given to: it asks at
// the first start, and again only when the agreements change (their "id"), after a refusal, or when the game
// asks it to show them.
void DesktopHost::AskConsent(bool initial) {
  const Path file = FilesDir() / "privacy_consent.txt";
  const std::string agreed = "agreed " + AgreementsId();
  if (initial && !privacyRefused && ReadTextFile(file) == agreed) {
    LogInfo("[host] The privacy policy was agreed to at an earlier start");
    return;
  }
  // Shown again while the consent stands, the agreements are there to be read: the player reviews them.
  const bool review = !initial && !privacyRefused && ReadTextFile(file) == agreed;
  LogInfo("[host] {} the privacy policy", review    ? "Showing again"
                                          : initial ? "Asking consent to"
                                                    : "Asking again");
  if (privacyRefused) {
    Send({std::string(kHubPath), "recvDisAgreePrivacy", ""});
  } else if (settings.screens.value_or(false)) {
    PostToMainThread([file, agreed, review, links = Links()] {
      HostConsentDialog::Show(
          links,
          [file, agreed](bool yes) {
            std::error_code ignored;
            if (!yes) {
              std::filesystem::remove(file, ignored);
              Host::Send({std::string(kHubPath), "recvDisAgreePrivacy", ""});
              return;
            }
            std::filesystem::create_directories(file.parent_path(), ignored);
            if (WriteFileAtomically(file, agreed)) LogWarning("The host cannot keep the consent");
          },
          review);
    });
  }
}

// The agreements in the host's language where it has them in Chinese too ("protocols_sc.json" beside).
Path DesktopHost::ProtocolsFile() const {
  if (HostLanguage() != "sc" || settings.protocolsFile.empty()) return settings.protocolsFile;
  Path chinese = settings.protocolsFile;
  chinese.replace_filename(settings.protocolsFile.stem().string() + "_sc" +
                           settings.protocolsFile.extension().string());
  std::error_code missing;
  return std::filesystem::is_regular_file(chinese, missing) ? chinese : settings.protocolsFile;
}

// The agreements that the consent grants, each with its page, for the dialog's links.
std::vector<HostLink> DesktopHost::Links() const {
  std::vector<HostLink> links;
  if (settings.protocolsFile.empty()) return links;
  const nlohmann::json data = engine::ParseOutsideJson(ReadTextFile(ProtocolsFile()).value_or(""));
  if (!data.is_object() || !data.contains("agreements") || !data["agreements"].is_array()) return links;
  for (const nlohmann::json& agreement : data["agreements"]) {
    if (!agreement.is_object()) continue;
    const auto text = [&agreement](const char* key) {
      const auto found = agreement.find(key);
      return found != agreement.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    HostLink link{.name = text("name"), .url = text("url")};
    std::erase(link.url, '"');
    if (!link.name.empty() && !link.url.empty()) links.push_back(std::move(link));
  }
  return links;
}

std::string DesktopHost::AgreementsId() const {
  if (settings.protocolsFile.empty()) return "";
  const nlohmann::json agreements =
      engine::ParseOutsideJson(ReadTextFile(settings.protocolsFile).value_or(""));
  if (!agreements.is_object() || !agreements.contains("id")) return "";
  const nlohmann::json& id = agreements["id"];
  return id.is_string() ? id.get<std::string>() : id.dump();
}

Path DesktopHost::FilesDir() const {
  return settings.filesDir.empty() ? Application::Config().dataDir / "host" : settings.filesDir;
}

Path DesktopHost::DeviceStoreFolder() const { return FilesDir() / "device"; }

// A credential of the guest sign-in: made once per install, kept where only the user can read it, never
// logged.
std::string DesktopHost::AndroidId() {
  if (androidId) return *androidId;
  ProtectedStore store(DeviceStoreFolder());
  if (std::optional<std::string> stored = store.Get(kAndroidIdKey); stored && stored->size() == 16) {
    return *(androidId = std::move(stored));
  }
  std::random_device device;
  std::string id;
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[device() % 16];
  if (!store.Set(kAndroidIdKey, id)) LogWarning("The host cannot keep its device id");
  return *(androidId = id);
}

}  // namespace engine
