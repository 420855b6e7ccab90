// Server functions, POST /functions/NAME with the arguments as a JSON body. "echo" answers its arguments;
// others answer as seeded: {"name": NAME, "status": 200, "reply": JSON}. A failure answers the functions'
// error body: {"errorCode": N, "message": TEXT, "ok": false}.

#include "service_peer/router.h"
#include "service_peer/store.h"

namespace service_peer {
namespace {

Reply FunctionError(int status, int code, std::string_view message) {
  return JsonReply({{"errorCode", code}, {"message", message}, {"ok", false}}, status);
}

}  // namespace

void AddFunctionsArea(Router& router) {
  router.Post("/functions/([^/]+)", [](Call& call) {
    const std::string& name = call.captures[0];
    Json arguments = Json::parse(call.body, nullptr, /*allow_exceptions=*/false);
    if (arguments.is_discarded()) return FunctionError(400, kInvalidInput, "the arguments are not JSON");
    if (name == "echo") return JsonReply(arguments);
    std::optional<std::string> seeded = call.store.Record("function", name);
    if (!seeded) return FunctionError(404, kNotFound, "no function named " + name);
    Json function = Json::parse(*seeded);
    return JsonReply(function.at("reply"), function.at("status").get<int>());
  });
  router.Seeds("function", [](Store& store, const Json& record) {
    std::string name = record.at("name").get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos)
      throw std::invalid_argument("a function's name is one path segment");
    int status = record.value("status", 200);
    if (status < 100 || status > 599) throw std::invalid_argument("a function's status is an HTTP status");
    store.PutRecord("function", name,
                    Json{{"status", status}, {"reply", record.value("reply", Json())}}.dump());
  });
}

}  // namespace service_peer
