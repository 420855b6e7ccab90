// The small services the game's service core and its agreement list talk to: agreements, the remote
// configuration, announcements, questionnaires, access tokens, the stock refresh and the
// distribution's setting. Each answers a seeded record, or a harmless default without one.
//
// Seeds:
//   "agreements"     one object, the reply of "/Agreement/Agreements" as it stands
//   "configurations" one object {"gameVersion", "configurations": TEXT}
//   "announcement"   {"id", ...}, the announcements in the order of their ids
//   "questionnaire"  {"url", "answered"}
//   "distroSetting"  one object, the reply of "Distro/Setting"

#include "service_peer/peer.h"
#include "service_peer/router.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

Reply Seeded(Call& call, std::string_view kind, const Json& fallback) {
  const std::optional<std::string> seeded = call.store.Record(kind, "");
  return JsonReply(seeded ? Json::parse(*seeded) : fallback);
}

void SeedOne(Router& router, std::string kind) {
  router.Seeds(kind, [kind](Store& store, const Json& record) {
    if (!record.is_object()) throw std::invalid_argument(kind + " is one object");
    store.PutRecord(kind, "", record.dump());
  });
}

std::string UrlOf(Call& call) {
  const Json body = call.BodyJson();
  if (!body.is_object() || !body.contains("url") || !body["url"].is_string())
    throw ServiceError(400, kInvalidInput, "a questionnaire request names its url");
  return body["url"].get<std::string>();
}

}  // namespace

void AddCoreServicesArea(Router& router) {
  const Json agreements = {
      {"id", "1"},
      {"gameVersion", ""},
      {"agreements",
       Json::array({{{"name", "Privacy Policy"}, {"url", "/pages/privacy"}, {"isAuthorized", true}},
                    {{"name", "Terms of Service"}, {"url", "/pages/terms"}, {"isAuthorized", true}}})},
  };
  for (const char* method : {"GET", "POST"}) {
    router.Add(method, "/Agreement/Agreements",
               [agreements](Call& call) { return Seeded(call, "agreements", agreements); });
    router.Add(method, "/Configurator/Configurations", [](Call& call) {
      return Seeded(call, "configurations", {{"gameVersion", ""}, {"configurations", "{}"}});
    });
    router.Add(method, "/v1/Schedule/RefreshStockInfo", [](Call&) { return TextReply(""); });
  }
  SeedOne(router, "agreements");
  SeedOne(router, "configurations");
  SeedOne(router, "distroSetting");

  router.Get("/Announcement/Announcements", [](Call& call) {
    Json list = Json::array();
    for (const auto& [key, json] : call.store.Records("announcement")) list.push_back(Json::parse(json));
    return JsonReply(list);
  });
  router.Seeds("announcement", [](Store& store, const Json& record) {
    if (!record.contains("id")) throw std::invalid_argument("an announcement has an id");
    const Json& id = record["id"];
    store.PutRecord("announcement", id.is_string() ? id.get<std::string>() : id.dump(), record.dump());
  });

  router.Post("/Questionnaire/GetByUrl", [](Call& call) { return JsonReply({{"url", UrlOf(call)}}); });
  router.Post("/Questionnaire/AnswerStatus", [](Call& call) {
    const std::optional<std::string> seeded = call.store.Record("questionnaire", UrlOf(call));
    const bool answered = seeded && Json::parse(*seeded).value("answered", false);
    return JsonReply({{"answered", answered}});
  });
  router.Seeds("questionnaire", [](Store& store, const Json& record) {
    store.PutRecord("questionnaire", record.at("url").get<std::string>(), record.dump());
  });

  router.Get("/AccessToken/Get", [](Call& call) {
    if (!call.BearerToken()) throw ServiceError(401, kInvalidInput, "no session");
    return JsonReply(Json("peer-access-token"));
  });
  router.Put("/AccessToken/Refresh", [](Call&) { return TextReply(""); });

  router.Post("/Distro/Setting", [](Call& call) { return Seeded(call, "distroSetting", Json::object()); });
}

}  // namespace service_peer
