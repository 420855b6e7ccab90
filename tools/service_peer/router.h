#pragma once
// How a service area of the peer declares its endpoints and its seeded records. Each area is one file under
// areas/ with one Add...Area function, called from AddAreas (areas.cpp). Handlers return a Reply, or throw a
// ServiceError, which becomes the services' error body: {"error": code, "msg": text, "errordetails": {...}}.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service_peer {

class Peer;
class Store;

using Json = nlohmann::ordered_json;

// The codes of the services' error bodies that the peer answers with.
enum ErrorCode : int {
  kInvalidInput = 1,
  kNotFound = 2,
  kAlreadyExists = 3,
  kTemporaryUnavailable = 4,
  kClosed = 5,
  kRateLimited = 33,
  kInternalError = 100,
};

// One request as a handler sees it.
struct Call {
  Peer& peer;
  Store& store;
  std::string method;
  std::string path;
  std::vector<std::string> captures;  // the pattern's groups, in order
  std::vector<std::pair<std::string, std::string>> query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> Header(std::string_view name) const;  // case-insensitive, first value
  std::optional<std::string> Param(std::string_view name) const;   // from the query, first value
  // The token of "Authorization: Bearer ...", or nothing.
  std::optional<std::string> BearerToken() const;
  // The body as JSON; an empty or malformed body is a ServiceError (400, kInvalidInput).
  Json BodyJson() const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
};

Reply JsonReply(const Json& body, int status = 200);
Reply TextReply(std::string body, int status = 200);
// The services' error body; details go into "errordetails" when there are any.
Reply ErrorReply(int status, int code, std::string_view message,
                 const std::map<std::string, std::string>& details = {});

struct ServiceError : std::runtime_error {
  ServiceError(int status, int code, const std::string& message,
               std::map<std::string, std::string> details = {})
      : std::runtime_error(message), status(status), code(code), details(std::move(details)) {}
  int status;
  int code;
  std::map<std::string, std::string> details;
};

class Router {
 public:
  using Handler = std::function<Reply(Call&)>;
  // Checks and stores one seeded record; throws std::invalid_argument to refuse it.
  using Seeder = std::function<void(Store&, const Json& record)>;

  // `pattern` is a regular expression matched against the whole path (without the query).
  void Get(std::string_view pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
  void Post(std::string_view pattern, Handler handler) { Add("POST", pattern, std::move(handler)); }
  void Put(std::string_view pattern, Handler handler) { Add("PUT", pattern, std::move(handler)); }
  void Delete(std::string_view pattern, Handler handler) { Add("DELETE", pattern, std::move(handler)); }
  void Add(std::string method, std::string_view pattern, Handler handler);

  void Seeds(std::string kind, Seeder seeder);
  // Statements run each time the peer opens its state, such as an area's CREATE TABLE IF NOT EXISTS.
  void Schema(std::string sql) { schemas.push_back(std::move(sql)); }
  const std::vector<std::string>& Schemas() const { return schemas; }

  // An answer for the request: its handler's, a 404 or a 405, or a 500 for a handler that threw.
  Reply Dispatch(Call& call) const;
  // Throws std::invalid_argument for an unknown kind or a refused record.
  void Seed(Store& store, std::string_view kind, const Json& records) const;
  std::vector<std::string> SeedKinds() const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  std::vector<Route> routes;
  std::map<std::string, Seeder, std::less<>> seeders;
  std::vector<std::string> schemas;
};

// Whether the browser asks for simplified Chinese first: the pages speak it, or else English.
bool InChinese(const Call& call);

// The look of every page the peer serves: the game's colours, sized for the narrow window the game opens
// its pages in (titles on one line, fields across the page, buttons that read as buttons).
std::string_view PageStyle();

// Every area, in one place.
void AddAreas(Router& router);

void AddControlArea(Router& router);  // "/_peer/..."
void AddTimeArea(Router& router);
void AddResolveArea(Router& router);
void AddFunctionsArea(Router& router);
void AddGameArea(Router& router);          // the key-value save and the game's save endpoints
void AddFilesArea(Router& router);         // "/files/...", "/upload", "/logs"
void AddCoreServicesArea(Router& router);  // agreements, configuration, announcements, gift codes, ...
void AddPagesArea(Router& router);         // pages for the in-app web view
void AddUsersArea(Router& router);         // "/UserAuth/..." and "/UserProfile/...": sign-in and sessions
void AddMailArea(Router& router);          // "/Mail/..." and the gift codes
void AddAccountPagesArea(Router& router);  // the account pages: binding a phone or an address, deletion
// Bans, deactivation and its withdrawal.
void AddAccountStandingArea(Router& router);
void AddIdcheckArea(Router& router);  // "/Idcheck/...": identities, spending, play time, heartbeats

}  // namespace service_peer
