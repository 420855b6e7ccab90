// The control endpoints under "/_peer/", through which a test (or a person with curl) steers the peer. They
// are neither logged nor faulted.
//
//   GET    /_peer/info             the contents of peer.json
//   GET    /_peer/clock            {"now": Unix ms, "offsetMs": N}
//   POST   /_peer/clock            {"offsetMs": N} from the machine's clock, or {"now": Unix ms}
//   POST   /_peer/faults           {"path": "/Time/UtcNow", "delayMs": 0, "stallAfterHeaders": false,
//                                   "cutAfterBytes": N, "drop": false, "status": 500, "body": TEXT or JSON,
//                                   "contentType": TEXT, "headers": {"Retry-After": "5"}, "encoding": "gzip"
//                                   | "deflate", "inflatesTo": N, "dripEveryMs": N, "times": 1}; every member
//                                   but "path" may be left out
//   DELETE /_peer/faults           drops every queued fault
//   GET    /_peer/requests         [{"method", "path", "query", "headers": {NAME: VALUE}, "body", "chain"}]
//   DELETE /_peer/requests         forgets them
//   POST   /_peer/seed/KIND        one record or an array of them

#include <fstream>
#include <sstream>

#include "service_peer/peer.h"
#include "service_peer/router.h"

namespace service_peer {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

Reply Ok() { return JsonReply({{"ok", true}}); }

Json ClockJson(Peer& peer) {
  auto now = peer.Now();
  auto offset = std::chrono::duration_cast<milliseconds>(now - system_clock::now());
  return {{"now", std::chrono::duration_cast<milliseconds>(now.time_since_epoch()).count()},
          {"offsetMs", offset.count()}};
}

Fault ReadFault(const Json& json) {
  Fault fault;
  fault.delay = milliseconds(json.value("delayMs", 0));
  fault.stallAfterHeaders = json.value("stallAfterHeaders", false);
  if (json.contains("cutAfterBytes")) fault.cutAfterBytes = json.at("cutAfterBytes").get<size_t>();
  fault.drop = json.value("drop", false);
  if (json.contains("status")) fault.status = json.at("status").get<int>();
  if (json.contains("body")) {
    const Json& body = json.at("body");
    fault.body = body.is_string() ? body.get<std::string>() : body.dump();
  }
  fault.contentType = json.value("contentType", fault.contentType);
  Json headers = json.value("headers", Json::object());
  for (const auto& [name, value] : headers.items())
    fault.headers.emplace_back(name, value.get<std::string>());
  std::string encoding = json.value("encoding", "identity");
  if (encoding == "gzip")
    fault.encoding = Encoding::Gzip;
  else if (encoding == "deflate")
    fault.encoding = Encoding::Deflate;
  else if (encoding != "identity")
    throw ServiceError(400, kInvalidInput, "unknown encoding " + encoding);
  if (json.contains("inflatesTo")) fault.inflatesTo = json.at("inflatesTo").get<size_t>();
  fault.dripEvery = milliseconds(json.value("dripEveryMs", 0));
  if (fault.dripEvery.count() < 0) throw ServiceError(400, kInvalidInput, "a drip's pause is not negative");
  fault.times = json.value("times", 1);
  if (fault.times < 1) throw ServiceError(400, kInvalidInput, "a fault hits at least one request");
  if (fault.delay.count() < 0) throw ServiceError(400, kInvalidInput, "a delay is not negative");
  return fault;
}

}  // namespace

void AddControlArea(Router& router) {
  router.Get("/_peer/info", [](Call& call) {
    std::ifstream file(call.peer.PeerJsonFile());
    std::stringstream text;
    text << file.rdbuf();
    return Reply{.body = text.str()};
  });
  router.Get("/_peer/clock", [](Call& call) { return JsonReply(ClockJson(call.peer)); });
  router.Post("/_peer/clock", [](Call& call) {
    Json body = call.BodyJson();
    if (body.contains("now"))
      call.peer.SetClock(system_clock::time_point(milliseconds(body.at("now").get<int64_t>())));
    else if (body.contains("offsetMs"))
      call.peer.SetClockOffset(milliseconds(body.at("offsetMs").get<int64_t>()));
    else
      throw ServiceError(400, kInvalidInput, "the clock is set by \"now\" or \"offsetMs\"");
    return JsonReply(ClockJson(call.peer));
  });
  router.Post("/_peer/faults", [](Call& call) {
    Json body = call.BodyJson();
    std::string path = body.at("path").get<std::string>();
    if (!path.starts_with('/')) throw ServiceError(400, kInvalidInput, "a fault's path starts with /");
    call.peer.QueueFault(std::move(path), ReadFault(body));
    return Ok();
  });
  // {"rate", "prefixes": [PATH PREFIX], "kinds": [FAULT], "seed"?}: faults at random, as a soak meets them.
  router.Post("/_peer/faults/random", [](Call& call) {
    const Json body = call.BodyJson();
    std::vector<Fault> kinds;
    for (const Json& kind : body.value("kinds", Json::array())) kinds.push_back(ReadFault(kind));
    call.peer.SetRandomFaults(body.value("rate", 0.0), body.value("prefixes", std::vector<std::string>{}),
                              std::move(kinds), body.value("seed", uint64_t{1}));
    return Ok();
  });
  router.Delete("/_peer/faults", [](Call& call) {
    call.peer.ClearFaults();
    return Ok();
  });
  router.Get("/_peer/requests", [](Call& call) {
    Json log = Json::array();
    for (const RecordedRequest& request : call.peer.Requests()) {
      Json headers = Json::object();
      for (const auto& [name, value] : request.headers) {
        // A header sent twice reads as HTTP joins it.
        if (headers.contains(name))
          headers[name] = headers[name].get<std::string>() + ", " + value;
        else
          headers[name] = value;
      }
      log.push_back({{"method", request.method},
                     {"path", request.path},
                     {"query", request.query},
                     {"headers", headers},
                     {"body", request.body},
                     {"chain", request.chain}});
    }
    // Bodies may hold any bytes; they are shown, not refused.
    return Reply{.body = log.dump(-1, ' ', false, Json::error_handler_t::replace)};
  });
  router.Delete("/_peer/requests", [](Call& call) {
    call.peer.ClearRequests();
    return Ok();
  });
  router.Post("/_peer/seed/([^/]+)", [](Call& call) {
    try {
      call.peer.Seed(call.captures[0], call.body);
    } catch (const std::invalid_argument& refused) {
      throw ServiceError(400, kInvalidInput, refused.what());
    }
    return Ok();
  });
}

}  // namespace service_peer
