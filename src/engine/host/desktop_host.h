// The host as the desktop plays it: the activity and the channel agents answer as a phone's would, with
// switches for the ways a phone can go wrong (an ad skipped or failing, a login failing, consent refused).
// Every call is recorded, and a test may script the answer to any method before the built-in one.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/files.h"
#include "engine/host/host.h"
#include "engine/reflect/described.h"

namespace engine {

struct HostLink;

// A distribution may set these in "desktop_host.json" in its folder (`--streaming-assets`), and its
// agreements in "protocols.json" there.
struct DesktopHostSettings {
  ENGINE_RECORD(DesktopHostSettings)

  static constexpr std::string_view kFile = "desktop_host.json";
  static constexpr std::string_view kProtocolsFile = "protocols.json";

  // Those of the distribution's folder; the defaults where it has none.
  static DesktopHostSettings OfDistribution(const Path& folder);

  Path filesDir{};             // The host's private folder; under the data folder unless set.
  int channelId = 0;           // What "callGetChannelId" answers, in decimal.
  std::string country = "US";  // The locale's country: the region.
  int sdkInt = 30;             // The platform's version; above 25.
  Path protocolsFile{};        // The agreement JSON that "callGetProtocolsJson" answers; "{}" without one.
  bool privacySwitch = false;  // Consent is asked before the game goes on, and again on "callShowPrivacy".
  float silentAccountSeconds = 14.5f;  // What a silent account agent costs before it reports itself ready.
  // The ad card and the consent dialog take the screen, and ads play as AdMode::Watch; the default for a
  // game with a window.
  std::optional<bool> screens{};
};

// Complete, Skip and Fail answer at once, for tests; Watch shows the ad card and answers as the player does.
enum class AdMode { Complete, Skip, Fail, Watch };

class DesktopHost final : public Host {
 public:
  // The activity, as the player class's "currentActivity" answers it.
  static constexpr HostObject kActivity{1};

  explicit DesktopHost(DesktopHostSettings settings = {});

  // The installed host when it is the stand-in, which it is unless something else was installed.
  static DesktopHost* Installed();

  HostValue Call(const HostTarget& target, std::string_view method, std::vector<HostValue> args,
                 HostAccess access = HostAccess::Call) override;
  void Release(HostObject object) override;
  bool AttachCurrentThread() override;
  void DetachCurrentThread() override;

  // A script answers in place of the built-in behaviour; it may Send answers of its own. Answers none to
  // fall back on the built-in one.
  using Script = std::function<std::optional<HostValue>(const HostCall& call)>;
  void ScriptAnswer(std::string method, Script script);
  void ClearScripts();

  // Every call so far, oldest first.
  std::vector<HostCall> Calls() const;
  std::vector<HostCall> CallsTo(std::string_view method) const;
  void ClearCalls();

  void SetAdMode(AdMode mode) { adMode = mode; }
  void SetLoginFails(bool fails) { loginFails = fails; }
  void SetPrivacyRefused(bool refused) { privacyRefused = refused; }
  // A silent agent reports its SDK ready only after settings.silentAccountSeconds.
  void SetSilentAccountAgents(bool silent) { silentAccounts = silent; }
  // The date that the date picker answers with, once per dialog: year, month from 0, day.
  void SetPickedDate(int year, int month, int day) { pickedDate = {year, month, day}; }
  // The game version that "callSetGameVersion" stored.
  const std::string& GameVersion() const { return gameVersion; }
  const DesktopHostSettings& Settings() const { return settings; }
  // The agent objects that "callLinkAgent" linked, by object path.
  std::vector<std::string> LinkedPaths() const;

  // The host's own protected store, which keeps its device id.
  Path DeviceStoreFolder() const;

 private:
  struct NativeObject {
    std::string className;
    std::string linkedPath;  // For an agent, once linked.
    std::string text;        // For a folder object: its path.
    bool released = false;
  };

  HostValue Answer(const HostCall& call);
  HostValue Activity(const HostCall& call);
  HostValue Agent(NativeObject& agent, const HostCall& call);
  HostValue AccountAgent(NativeObject& agent, const HostCall& call);
  HostValue AdAgent(NativeObject& agent, const HostCall& call);
  HostValue Static(const HostCall& call);
  HostObject NewObject(std::string className, std::string text = {});
  NativeObject& ObjectOf(HostObject object);
  std::string AndroidId();
  void InitSdk();
  void AskConsent(bool initial);
  std::string AgreementsId() const;
  Path ProtocolsFile() const;
  std::vector<HostLink> Links() const;  // Of the agreement file, "" without one.
  Path FilesDir() const;

  DesktopHostSettings settings;
  mutable std::mutex lock;  // Calls come from the name-resolution worker too.
  std::vector<HostCall> calls;
  std::map<std::string, Script, std::less<>> scripts;
  std::map<uint32_t, NativeObject> objects;
  uint32_t nextObject = 2;
  std::set<std::string> loadedAds;
  std::string gameVersion;
  std::optional<std::string> androidId;
  std::optional<std::tuple<int, int, int>> pickedDate;
  AdMode adMode = AdMode::Complete;
  bool loginFails = false;
  bool privacyRefused = false;
  bool silentAccounts = false;
  bool agentsAnnounced = false;
};

}  // namespace engine
