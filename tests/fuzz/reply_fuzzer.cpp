// Feeds arbitrary bytes to the readers of the services' replies, each with the JSON rules of the client that
// reads it, as the client frame does: every reply record of the typed clients and the accounts, and the two
// error bodies. The first byte picks the reader; the rest is the body.
// `reply_fuzzer -write_seeds CORPUS` writes the peer's real replies, kept in seeds.inc beside this file, to
// CORPUS as inputs.
// Beyond the records: the JSON that replies hold as text (a notice's page, a gift's content), read as the
// game reads it, and the amounts of a status as the wallet takes them, which must leave the wallet in its
// range.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "sdk/accounts/login_result.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/accountui/mail_client.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/clients/announcement_client.h"
#include "sdk/clients/configurator_client.h"
#include "sdk/clients/game_kv_save_client.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/clients/gift_code_client.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/clients/questionnaire_client.h"
#include "sdk/clients/time_client.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"

namespace {

using Reader = std::function<void(std::string_view body)>;

// The JSON rules of one client, made once, as each client makes its own.
template <class Client>
const engine::JsonOptions& RulesOf() {
  static Client client("", nullptr);
  return client.JsonSerializerSettings();
}

template <class Reply, class Client>
Reader Read() {
  return [](std::string_view body) {
    Reply reply{};
    engine::ReadJsonText(body, &reply, engine::kValueOf<Reply>, RulesOf<Client>());
  };
}

struct Entry {
  const char* name;
  Reader read;
};

const std::vector<Entry>& Readers() {
  using namespace sdk;
  static const std::vector<Entry> readers = {
      {"ErrorResponse", Read<ErrorResponse, TimeClient>()},
      {"tamsett.ErrorResponse", Read<tamsett::ErrorResponse, tamsett::KVSaveClient>()},
      {"AgreementInfo", Read<AgreementInfo, AgreementClient>()},
      {"Announcements", Read<std::vector<AnnouncementOpenAPIModel>, AnnouncementClient>()},
      {"ConfigurationInfo", Read<ConfigurationInfo, ConfiguratorClient>()},
      {"GetStagedItemsReply", Read<duskmere::GetStagedItemsReply, duskmere::PlatformNotifyClient>()},
      {"BindDeviceOutput", Read<duskmere::BindDeviceOutput, duskmere::GameSaveClient>()},
      {"PlayerSaveStatusResult", Read<duskmere::PlayerSaveStatusResult, duskmere::GameSaveClient>()},
      {"PlatformGeneralNotifyCheckResult",
       Read<duskmere::PlatformGeneralNotifyCheckResult, duskmere::GameSaveClient>()},
      {"PlatformGeneralNotifyCheckResults",
       Read<std::vector<duskmere::PlatformGeneralNotifyCheckResult>, duskmere::GameSaveClient>()},
      {"GameEndResult", Read<duskmere::GameEndResult, duskmere::GameSaveClient>()},
      {"AdResult", Read<duskmere::AdResult, duskmere::GameSaveClient>()},
      {"ExchangeReply", Read<giftcode::ExchangeReply, giftcode::GiftCodeClient>()},
      {"StringSaveValue", Read<tamsett::StringSaveValue, tamsett::KVSaveClient>()},
      {"BooleanSaveValue", Read<tamsett::BooleanSaveValue, tamsett::KVSaveClient>()},
      {"QuestionnaireInfo", Read<QuestionnaireInfo, QuestionnaireClient>()},
      {"AnswerStatusReply", Read<AnswerStatusReply, QuestionnaireClient>()},
      {"UtcNowResponse", Read<UtcNowResponse, TimeClient>()},
      {"LoginReply", Read<user_auth::LoginReply, user_auth::UserAuthClient>()},
      {"ProfileReply", Read<user_auth::LoginReply, user_auth::UserProfileClient>()},
      {"LogoutReply", Read<user_auth::LogoutReply, user_auth::UserProfileClient>()},
      {"InspectResult", Read<user_auth::InspectResult, user_auth::UserProfileClient>()},
      {"UserProfile", Read<user_auth::UserProfile, user_auth::UserProfileClient>()},
      {"GooglePlayProfile", Read<user_auth::GooglePlayProfile, user_auth::UserProfileClient>()},
      {"AppleProfile", Read<user_auth::AppleProfile, user_auth::UserProfileClient>()},
      // The accounts' own readers: the gateway's error body and the session that a restart reads back.
      {"GatewayException",
       [](std::string_view body) {
         std::optional<accounts::GatewayException> record;
         accounts::GatewayException::TryParse(std::string(body), record);
       }},
      {"SdkStateCache", Read<accounts::SdkStateCache, user_auth::UserAuthClient>()},
      {"GetMailsResponse", Read<mailservice::GetMailsResponse, mailservice::MailClient>()},
      // JSON held as text: read with the game's bound, then written and copied, as the game does.
      {"TextHeldJson",
       [](std::string_view body) {
         const nlohmann::json json = engine::ParseOutsideJson(body);
         if (json.is_discarded()) return;
         const nlohmann::json copy = json;
         (void)copy.dump();
       }},
      {"GiftAttachment", [](std::string_view body) { game::GiftCodeAttachment::FromJsonText(body); }},
      // The game's own readers of a gift's content and a mail's grant, which copy and write what they read.
      {"GiftContent",
       [](std::string_view body) { game::QVSDKPlatform::ExtractExchangeCodeContent(std::string(body)); }},
      {"MailPayload", [](std::string_view body) { game::QVSDKPlatform::ReadMailPayload(std::string(body)); }},
      // Whatever the status holds, the wallet that takes it stays within its range.
      {"WalletStatus",
       [](std::string_view body) {
         duskmere::PlayerSaveStatusResult status;
         engine::ReadJsonText(body, &status, engine::kValueOf<duskmere::PlayerSaveStatusResult>,
                              RulesOf<duskmere::GameSaveClient>());
         game::IapUserData& wallet = game::UserDataManager::IAP();
         wallet = {};
         game::QVSDKPlatform::ApplyPlayerSaveStatus(&status);
         bool inRange = wallet.m_premiumDiamond >= 0;
         for (const auto& [character, count] : wallet.characterShards) inRange = inRange && count >= 0;
         if (!inRange) std::abort();
       }},
  };
  return readers;
}

struct Seed {
  const char* reader;
  const char* body;
};

// The peer's replies, as its tests received them.
const Seed kSeeds[] = {
#include "seeds.inc"
    // The targets that read what a reply holds, with the shapes that the peer sends.
    {"GetMailsResponse",
     R"seed({"mails":[{"mailBox":{"mailBoxId":"0d000000-0000-4000-8000-000000000001","title":"Rewards","sendTime":"2030-01-01T11:00:00.000Z","expiredAt":"2099-01-01T00:00:00.000Z","attachments":[{"id":"diamond","count":5},{"id":"rune","count":1,"extra":"{\"type\":1,\"rare\":4}"}]},"isRead":false,"isAccepted":false,"tag":0}]})seed"},
    {"TextHeldJson", R"seed({"meshPro":"<b>Open</b>","items":[[1,2],{"a":null}]})seed"},
    {"GiftAttachment", R"seed({"id":"char_shard","count":4,"extra":{"char_id":2}})seed"},
    {"GiftContent",
     R"seed([{"id":"talent_point","count":2},{"id":"char_shard","count":4,"extra":{"char_id":2}}])seed"},
    {"MailPayload",
     R"seed([{"id":"diamond","count":5},{"id":"char_shard","count":1,"extra":"{\"char_id\":2}"}])seed"},
    {"WalletStatus",
     R"seed({"premiumDiamondAmount":2147483647,"unlockedCharacters":[1,2],"characterShards":{"2":7},"removeAds":false})seed"},
};

int WriteSeeds(const std::filesystem::path& corpus) {
  std::filesystem::create_directories(corpus);
  int written = 0;
  for (const Seed& seed : kSeeds) {
    const auto& readers = Readers();
    const auto found = std::find_if(readers.begin(), readers.end(), [&](const Entry& entry) {
      return std::strcmp(entry.name, seed.reader) == 0;
    });
    if (found == readers.end()) {
      std::fprintf(stderr, "reply_fuzzer: no reader %s\n", seed.reader);
      return 1;
    }
    std::ofstream out(corpus / (std::string(seed.reader) + "-" + std::to_string(written)), std::ios::binary);
    out.put(static_cast<char>(found - readers.begin()));
    out << seed.body;
    ++written;
  }
  std::fprintf(stderr, "reply_fuzzer: %d inputs written to %s\n", written, corpus.c_str());
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const engine::Path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  engine::Application::Start(
      {.dataDir = folder / "fuzz-data", .contentDir = folder / "content", .headless = true, .seed = 1});
  // The wallet's files are made before the stop is registered, so that they outlive it at the exit.
  game::UserDataManager::IAP();
  std::atexit(engine::Application::Stop);
  Readers();
  if (*argc == 3 && std::strcmp((*argv)[1], "-write_seeds") == 0) std::exit(WriteSeeds((*argv)[2]));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& readers = Readers();
  const Entry& entry = readers[data[0] % readers.size()];
  try {
    entry.read({reinterpret_cast<const char*>(data + 1), size - 1});
  } catch (const std::exception&) {
    // Refusing is fine; crashing, hanging or allocating without bound is not.
  }
  return 0;
}
