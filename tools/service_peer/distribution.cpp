#include "service_peer/distribution.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "service_peer/peer.h"

namespace service_peer {
namespace {

namespace fs = std::filesystem;

// Guests first, then password accounts by e-mail for the account panel's button, whose password may be reset
// from the sign-in window when it is forgotten, and nothing that would
// ask a player for anything before the game starts: no privacy prompt, no real-name check, no play-time
// limit. The build configures one ad agent, whose rewarded units are the game's ad places, and leaves the
// other kinds empty, so that the hub is ready at once.
constexpr std::string_view kLeastDistribution = R"({
  "id": "duskmere",
  "name": "Duskmere",
  "version": "1.0.0",
  "distro": {
    "id": "peer",
    "name": "Service peer",
    "additionalRules": {"showPrivacyPolicy": false},
    "grantTypes": [{"type": "Guest"},
                   {"type": "Password", "allowLogin": 0, "allowRegister": {"accountType": 0}}],
    "profiles": {"password": {"editable": 1}},
    "realNameConfig": {"isEnabled": false},
    "antiAddictionConfig": {"isEnabled": false},
    "buildConfig": {"adAgentConfigs": [{"engineAgent": "AndroidAdAgent", "androidAgentInfo": {"androidAgent": "XiaoMiAd"},
      "ads": [{"adType": "RewardVideo", "adName": "rewarded_menu", "adId": "peer-rewarded-menu"},
              {"adType": "RewardVideo", "adName": "rewarded_revive", "adId": "peer-rewarded-revive"},
              {"adType": "RewardVideo", "adName": "rewarded_run_shop", "adId": "peer-rewarded-run-shop"},
              {"adType": "RewardVideo", "adName": "rewarded_shop", "adId": "peer-rewarded-shop"}]}]}
  }
})";

// The service's own host under the maker's domain, which the endpoint names.
std::string ApiHost(const Peer& peer) { return "api." + peer.MakerDomain(); }

nlohmann::ordered_json ServiceSettings(const Peer& peer) {
  nlohmann::ordered_json redirects = nlohmann::ordered_json::array();
  std::vector<std::string> hosts = {peer.MakerDomain(), ApiHost(peer)};
  hosts.insert(hosts.end(), peer.Settings().extraMakerHosts.begin(), peer.Settings().extraMakerHosts.end());
  for (const std::string& host : hosts)
    redirects.push_back(fmt::format("{}::127.0.0.1:{}", host, peer.Port()));
  return {
      {"endpoint", "https://" + ApiHost(peer)},
      {"makerDomain", peer.MakerDomain()},
      {"echoHost", peer.Settings().extraMakerHosts.empty() ? "" : peer.Settings().extraMakerHosts.front()},
      {"TrustedRootCertHashes", {peer.RootThumbprint()}},
      {"TrustedIntermediateCertCertHashes", nlohmann::ordered_json::array()},
      {"ExpiredTrustedRootCertX3Hashes", nlohmann::ordered_json::array()},
      {"connectRedirects", redirects},
      // Opened in the system's browser, which knows nothing of the redirects or the peer's roots.
      {"cloudSaveWebUrl", peer.HttpPort()
                              ? fmt::format("http://127.0.0.1:{}/pages/cloud-save", peer.HttpPort())
                              : std::string()},
      // The pages that the game shows in its web view come from the peer too: the account pages from their
      // own front, on a name that the browser finds without the transport's redirects.
      {"webPages",
       {{"accountPagesBase", fmt::format("https://localhost:{}", peer.PagesPort())},
        {"authorityFile", peer.CaFile().string()},
        {"authorityHosts", {"localhost"}}}},
  };
}

// The host's agreements when it asks for consent: the terms and the privacy policy, both granted in its
// dialog, on the peer's own pages, in English and in Chinese. They open in the game's web view, which reaches
// the peer through the pages' front on "localhost", whose certificate it trusts.
std::string Agreements(const Peer& peer, bool chinese) {
  const std::string base = fmt::format("https://localhost:{}/pages/", peer.PagesPort());
  const std::string language = chinese ? "?lang=sc" : "";
  nlohmann::ordered_json agreements = {
      {"id", "peer-agreements-1"},
      {"modalConfig",
       {{"title", chinese ? "用户协议与隐私政策" : "Terms and privacy"}, {"modalVisible", true}}},
      {"agreements",
       {{{"name", chinese ? "《用户协议》" : "《Terms of Service》"},
         {"url", base + "terms" + language},
         {"isAuthorized", true}},
        {{"name", chinese ? "《隐私政策》" : "《Privacy Policy》"},
         {"url", base + "privacy" + language},
         {"isAuthorized", true}}}}};
  return agreements.dump(2);
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("service peer: cannot write " + file.string());
  }
  fs::rename(temporary, file);
}

// The least distribution with what the options switch on.
std::string DistributionText(const DistributionOptions& options) {
  nlohmann::ordered_json distribution = nlohmann::ordered_json::parse(kLeastDistribution);
  nlohmann::ordered_json& distro = distribution["distro"];
  if (options.privacy) distro["additionalRules"]["showPrivacyPolicy"] = true;
  const auto rows = [](const char* policies) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const char* type : {"Guest", "Email"}) {
      nlohmann::ordered_json row = nlohmann::ordered_json::parse(policies);
      row["loginSdkType"] = type;
      list.push_back(row);
    }
    return list;
  };
  if (options.realName) {
    distro["realNameConfig"] = {{"isEnabled", true},
                                {"relationConfig", rows(R"({"realNameSourcePolicy": "VelkaroServer",
                                    "realNameVerifyPolicy": "VelkaroServerChina"})")}};
  }
  if (options.playTimeLimit) {
    distro["antiAddictionConfig"] = {
        {"isEnabled", true}, {"relationConfig", rows(R"({"antiAddictionPolicy": "VelkaroChinaMainland"})")}};
  }
  return distribution.dump();
}

}  // namespace

void WriteDistribution(const Peer& peer, const fs::path& folder, std::string_view buildConfig,
                       const DistributionOptions& options) {
  fs::create_directories(folder);
  sdk::GameConfig config{};
  engine::FromJson(DistributionText(options), config, {.source = "the peer's distribution"});
  if (!buildConfig.empty())
    engine::FromJson(buildConfig, config.Distro.BuildConfig, {.source = "the distribution's build"});
  if (!sdk::SdkConfigManager::SaveConfig(config, folder / sdk::SdkConfigManager::kGameConfigFile))
    throw std::runtime_error("service peer: cannot write the distribution configuration in " +
                             folder.string());

  WriteText(folder / kServiceSettingsFile, ServiceSettings(peer).dump(2) + '\n');
  // The host stand-in reads its switches and the agreements from the same folder.
  std::error_code ignored;
  if (options.privacy) {
    WriteText(folder / "desktop_host.json", R"({"privacySwitch": true})"
                                            "\n");
    WriteText(folder / "protocols.json", Agreements(peer, false) + '\n');
    WriteText(folder / "protocols_sc.json", Agreements(peer, true) + '\n');
  } else {
    for (const char* name : {"desktop_host.json", "protocols.json", "protocols_sc.json"})
      fs::remove(folder / name, ignored);
  }
}

}  // namespace service_peer
