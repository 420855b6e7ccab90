// Feeds arbitrary bytes to the readers of the services' replies, each with the JSON rules of the client that
// reads it, as the client frame does: every reply record of the typed clients and the accounts, and the two
// error bodies. The first byte picks the reader; the rest is the body.
// `reply_fuzzer -write_seeds CORPUS` writes the peer's real replies, kept in seeds.inc beside this file, to
// CORPUS as inputs.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "sdk/accounts/login_result.h"
#include "sdk/accounts/session_cache.h"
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
