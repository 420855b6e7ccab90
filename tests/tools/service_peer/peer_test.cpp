// The peer as a client meets it: faults queued through its control endpoints, the request log, its clock,
// its endpoints and their error bodies, and a restart on the same state.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include "fetch.h"
#include "service_peer/store.h"
#include "support/service_peer.h"

namespace service_peer {
namespace {

using nlohmann::json;
using ::testing::AnyOf;
using ::testing::HasSubstr;

// How long a fetch of a stalled answer waits: long enough for its headers to come first, over a handshake
// that a loaded machine under the sanitizers stretches.
constexpr long kStallWait = 2000;

class PeerTest : public ServicePeerTest {
 protected:
  FetchAnswer Call(std::string method, std::string path, std::string body = "", FetchRequest request = {}) {
    request.url = "https://api.duskmere.test" + path;
    request.method = std::move(method);
    request.body = std::move(body);
    request.caFile = ThePeer().CaFile();
    request.port = ThePeer().Port();
    return Fetch(request);
  }
  json CallJson(std::string method, std::string path, std::string body = "") {
    FetchAnswer answer = Call(std::move(method), std::move(path), std::move(body));
    EXPECT_EQ(answer.code, CURLE_OK);
    return json::parse(answer.body);
  }
};

std::string Inflate(const std::string& data, int windowBits) {
  z_stream stream{};
  inflateInit2(&stream, windowBits);
  std::string out(64 * 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : "<not compressed>";
}

TEST_F(PeerTest, FaultsChangeTheNextAnswerOnTheirPathAndNoOther) {
  const std::string errorBody = R"({"error":4,"msg":"try later"})";
  struct Case {
    std::string name;
    json fault;  // as the control endpoint takes it, without the path
    FetchRequest request;
    std::function<void(const FetchAnswer&)> check;
  } cases[] = {
      {"delay",
       {{"delayMs", 400}},
       {},
       [](const FetchAnswer& a) {
         EXPECT_EQ(a.status, 200);
         EXPECT_GE(a.seconds, 0.4);
         EXPECT_THAT(a.body, HasSubstr("\"time\""));
       }},
      {"stall after the headers",
       {{"stallAfterHeaders", true}},
       {.timeoutMs = kStallWait},
       [](const FetchAnswer& a) {
         EXPECT_EQ(a.code, CURLE_OPERATION_TIMEDOUT);
         EXPECT_EQ(a.status, 200);  // the headers came
         EXPECT_EQ(a.body, "");
         EXPECT_LT(a.seconds, 10);  // the peer stalls for a minute
       }},
      {"drop",
       {{"drop", true}},
       {},
       [](const FetchAnswer& a) {
         EXPECT_THAT(a.code, AnyOf(CURLE_GOT_NOTHING, CURLE_RECV_ERROR, CURLE_SEND_ERROR));
         EXPECT_EQ(a.status, 0);
       }},
      {"status with an error body",
       {{"status", 500}, {"body", json::parse(errorBody)}},
       {},
       [&](const FetchAnswer& a) {
         EXPECT_EQ(a.status, 500);
         EXPECT_EQ(json::parse(a.body), json::parse(errorBody));
       }},
      {"status alone",
       {{"status", 503}},
       {},
       [](const FetchAnswer& a) {
         EXPECT_EQ(a.status, 503);
         EXPECT_EQ(a.body, "");
       }},
      {"malformed body",
       {{"body", "{\"time\":"}},
       {},
       [](const FetchAnswer& a) {
         EXPECT_EQ(a.status, 200);
         EXPECT_EQ(a.body, "{\"time\":");
       }},
      {"headers",
       {{"status", 429}, {"headers", {{"Retry-After", "30"}, {"x-trace-id", "trace-7"}}}},
       {},
       [](const FetchAnswer& a) {
         EXPECT_EQ(a.status, 429);
         ASSERT_TRUE(a.Header("Retry-After"));
         EXPECT_EQ(*a.Header("Retry-After"), "30");
         ASSERT_TRUE(a.Header("x-trace-id"));
         EXPECT_EQ(*a.Header("x-trace-id"), "trace-7");
       }},
      {"gzip",
       {{"encoding", "gzip"}, {"body", "{\"time\":\"5\"}"}},
       {},
       [](const FetchAnswer& a) {
         ASSERT_TRUE(a.Header("Content-Encoding"));
         EXPECT_EQ(*a.Header("Content-Encoding"), "gzip");
         EXPECT_EQ(Inflate(a.body, 15 + 16), "{\"time\":\"5\"}");
       }},
      {"deflate of the endpoint's own answer",
       {{"encoding", "deflate"}},
       {},
       [](const FetchAnswer& a) {
         ASSERT_TRUE(a.Header("Content-Encoding"));
         EXPECT_EQ(*a.Header("Content-Encoding"), "deflate");
         EXPECT_THAT(Inflate(a.body, 15), HasSubstr("\"time\""));
       }},
      {"gzip that a client decodes once",
       {{"encoding", "gzip"}, {"body", "{\"time\":\"5\"}"}},
       {.decode = true},
       [](const FetchAnswer& a) { EXPECT_EQ(a.body, "{\"time\":\"5\"}"); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    json fault = c.fault;
    fault["path"] = "/Time/UtcNow";
    ASSERT_EQ(Call("POST", "/_peer/faults", fault.dump()).status, 200);
    EXPECT_EQ(Call("GET", "/functions/echo", "").status, 405);  // another path meets no fault
    c.check(Call("GET", "/Time/UtcNow", "", c.request));
    FetchAnswer after = Call("GET", "/Time/UtcNow");  // the fault is used up
    EXPECT_EQ(after.status, 200);
    EXPECT_FALSE(after.Header("Content-Encoding"));
  }
}

TEST_F(PeerTest, FaultsQueueInOrderAndHitAsManyRequestsAsTheySay) {
  ThePeer().QueueFault("/Time/UtcNow", {.status = 500, .times = 2});
  ThePeer().QueueFault("/Time/UtcNow", {.status = 401});
  std::vector<long> statuses;
  for (int i = 0; i < 4; ++i) statuses.push_back(Call("GET", "/Time/UtcNow").status);
  EXPECT_THAT(statuses, ::testing::ElementsAre(500, 500, 401, 200));

  ThePeer().QueueFault("/Time/UtcNow", {.status = 500});
  ASSERT_EQ(Call("DELETE", "/_peer/faults").status, 200);
  EXPECT_EQ(Call("GET", "/Time/UtcNow").status, 200);
}

// Without TLS the peer finds the connection to drop or watch by its ports.
TEST_F(PeerTest, ThePlainListenerServesTheSameEndpointsAndFaults) {
  FetchRequest plain{.url = "http://api.duskmere.test/Time/UtcNow", .port = ThePeer().HttpPort()};
  ThePeer().QueueFault("/Time/UtcNow", {.drop = true});
  ThePeer().QueueFault("/Time/UtcNow", {.stallAfterHeaders = true});
  EXPECT_EQ(Fetch(plain).code, CURLE_GOT_NOTHING);
  FetchRequest stalling = plain;
  stalling.timeoutMs = kStallWait;
  FetchAnswer stalled = Fetch(stalling);
  EXPECT_EQ(stalled.code, CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(stalled.status, 200);
  FetchAnswer answer = Fetch(plain);
  EXPECT_EQ(answer.status, 200);
  EXPECT_THAT(answer.body, HasSubstr("\"time\""));
}

TEST_F(PeerTest, BadFaultsAreRefused) {
  for (const char* fault :
       {R"({"delayMs": 5})", R"({"path": "Time", "status": 500})",
        R"({"path": "/Time/UtcNow", "encoding": "br"})", R"({"path": "/x", "times": 0})"}) {
    SCOPED_TRACE(fault);
    FetchAnswer answer = Call("POST", "/_peer/faults", fault);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(json::parse(answer.body).at("error"), 1);
  }
  EXPECT_EQ(Call("GET", "/Time/UtcNow").status, 200);
}

// Requests that wait on a delay wait side by side, not one after another: a game with fifty requests out must
// not find the fiftieth answered only after all the others.
TEST_F(PeerTest, ManyDelayedRequestsWaitTogether) {
  constexpr int kRequests = 50;
  ThePeer().QueueFault("/Time/UtcNow", {.delay = std::chrono::milliseconds(2000), .times = kRequests});
  std::vector<std::thread> clients;
  std::atomic<int> answered = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRequests; ++i) {
    clients.emplace_back([this, &answered] {
      if (Call("GET", "/Time/UtcNow", "", {.timeoutMs = 10000}).status == 200) ++answered;
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, kRequests);
  // One after another they would take 100 s; together, a loaded machine still ends them far sooner.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A stalled or delayed answer does not hold the peer when it stops.
TEST_F(PeerTest, StoppingEndsAStalledAnswer) {
  ThePeer().QueueFault("/Time/UtcNow", {.stallAfterHeaders = true});
  ThePeer().QueueFault("/Time/UtcNow", {.delay = std::chrono::seconds(30)});
  std::thread stalled([this] { Call("GET", "/Time/UtcNow", "", {.timeoutMs = 20000}); });
  std::thread delayed([this] { Call("GET", "/Time/UtcNow", "", {.timeoutMs = 20000}); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThePeer().Requests().size() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ThePeer().Requests().size(), 2u);
  auto start = std::chrono::steady_clock::now();
  ThePeer().Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "not the delay's 30 s";
  stalled.join();
  delayed.join();
}

// Nor does a client that keeps its connection open for a next request: every test with a peer ends with that
// stop, which the HTTP library alone would stretch by its keep-alive time, five seconds.
TEST_F(PeerTest, StoppingHangsUpAConnectionKeptForANextRequest) {
  ASSERT_GT(ThePeer().HttpPort(), 0);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(ThePeer().HttpPort()))};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /Time/UtcNow HTTP/1.1\r\nHost: api.duskmere.test\r\n\r\n";
  ASSERT_EQ(send(client, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  // The whole answer, which comes as its headers and then its body, so that what is read after the stop
  // can only be the connection's end.
  std::string answer;
  char part[4096];
  for (size_t end = 0, length = 0; end == 0 || answer.size() < end + length;) {
    const ssize_t read = recv(client, part, sizeof part, 0);
    ASSERT_GT(read, 0) << answer;
    answer.append(part, static_cast<size_t>(read));
    if (end == 0 && answer.find("\r\n\r\n") != std::string::npos) {
      end = answer.find("\r\n\r\n") + 4;
      const size_t field = answer.find("Content-Length: ");
      ASSERT_NE(field, std::string::npos) << answer;
      length = std::stoul(answer.substr(field + 16));
    }
  }
  EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(answer, HasSubstr("Keep-Alive")) << "the connection is kept for a next request";

  const auto start = std::chrono::steady_clock::now();
  ThePeer().Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "it waited for the client";
  EXPECT_LE(recv(client, part, sizeof part, 0), 0) << "the connection is still open";
  close(client);
}

TEST_F(PeerTest, TheLogHoldsEveryRequestOldestFirstButNoControlRequest) {
  Call("POST", "/functions/echo", R"({"a":1})", {.headers = {"X-Game-Id: 17", "Authorization: Bearer t0k"}});
  Call("GET", "/resolve?host=api.duskmere.test&x=1");
  Call("POST", "/_peer/clock", R"({"offsetMs": 0})");
  Call("DELETE", "/no/such/endpoint");
  ThePeer().QueueFault("/Time/UtcNow", {.drop = true});
  Call("GET", "/Time/UtcNow");
  Fetch({.url = "http://api.duskmere.test/Time/UtcNow", .port = ThePeer().HttpPort()});

  json log = CallJson("GET", "/_peer/requests");
  ASSERT_EQ(log.size(), 5u) << log.dump(2);
  EXPECT_EQ(log[0].at("method"), "POST");
  EXPECT_EQ(log[0].at("path"), "/functions/echo");
  EXPECT_EQ(log[0].at("body"), R"({"a":1})");
  EXPECT_EQ(log[0].at("headers").at("X-Game-Id"), "17");
  EXPECT_EQ(log[0].at("headers").at("Authorization"), "Bearer t0k");
  EXPECT_EQ(log[0].at("headers").at("Host"), "api.duskmere.test");
  EXPECT_FALSE(log[0].at("headers").contains("REMOTE_ADDR"));
  EXPECT_EQ(log[0].at("chain"), "pinned");
  EXPECT_EQ(log[1].at("path"), "/resolve");
  EXPECT_EQ(log[1].at("query"), "host=api.duskmere.test&x=1");
  EXPECT_EQ(log[2].at("method"), "DELETE");
  EXPECT_EQ(log[3].at("path"), "/Time/UtcNow");  // dropped, but received
  EXPECT_EQ(log[4].at("chain"), "http");

  ASSERT_EQ(ThePeer().Requests().size(), 5u);
  EXPECT_EQ(*ThePeer().Requests()[0].Header("x-game-id"), "17");
  ASSERT_EQ(Call("DELETE", "/_peer/requests").status, 200);
  EXPECT_EQ(CallJson("GET", "/_peer/requests"), json::array());
}

TEST_F(PeerTest, TheTimeFollowsThePeersClock) {
  auto time = [this] { return std::stoll(CallJson("GET", "/Time/UtcNow").at("time").get<std::string>()); };
  auto now = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  };
  EXPECT_NEAR(time(), now(), 2000);

  json clock = CallJson("POST", "/_peer/clock", R"({"now": 1700000000000})");
  EXPECT_NEAR(clock.at("now").get<int64_t>(), 1700000000000, 1000);
  EXPECT_NEAR(time(), 1700000000000, 2000);

  CallJson("POST", "/_peer/clock", R"({"offsetMs": 86400000})");
  EXPECT_NEAR(time(), now() + 86400000, 2000);
  EXPECT_NEAR(CallJson("GET", "/_peer/clock").at("offsetMs").get<int64_t>(), 86400000, 1000);
  EXPECT_EQ(Call("POST", "/_peer/clock", "{}").status, 400);
}

TEST_F(PeerTest, NamesResolveToThisMachineForTheMakersHostsAlone) {
  ThePeer().Seed("resolve", R"({"host": "Broken.Duskmere.Test", "answer": "not-an-address"})");
  struct Case {
    std::string host;
    long status;
    std::string answer;
  } cases[] = {
      {"api.duskmere.test", 200, "127.0.0.1"},
      {"API.Duskmere.TEST.", 200, "127.0.0.1"},
      {"duskmere.test", 200, "127.0.0.1"},
      {"notduskmere.test", 200, ""},
      {"elsewhere.test", 200, ""},
      {"broken.duskmere.test", 200, "not-an-address"},
      {"", 400, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    FetchAnswer answer = Call("GET", "/resolve?host=" + c.host);
    EXPECT_EQ(answer.status, c.status);
    if (c.status == 200)
      EXPECT_EQ(answer.body, c.answer);
    else
      EXPECT_EQ(json::parse(answer.body).at("error"), 1);
  }
}

TEST_F(PeerTest, FunctionsAnswerAsEchoedOrSeededAndFailWithTheirErrorBody) {
  ASSERT_EQ(Call("POST", "/_peer/seed/function",
                 R"([{"name": "grant", "reply": {"granted": 3}},
                     {"name": "refuse", "status": 400, "reply": {"errorCode": 20001, "message": "no", "ok": false}}])")
                .status,
            200);
  struct Case {
    std::string path, body;
    long status;
    json reply;
  } cases[] = {
      {"/functions/echo", R"({"x": [1, 2]})", 200, {{"x", {1, 2}}}},
      {"/functions/grant", "{}", 200, {{"granted", 3}}},
      {"/functions/refuse", "{}", 400, {{"errorCode", 20001}, {"message", "no"}, {"ok", false}}},
      {"/functions/missing",
       "{}",
       404,
       {{"errorCode", 2}, {"message", "no function named missing"}, {"ok", false}}},
      {"/functions/echo",
       "{oops",
       400,
       {{"errorCode", 1}, {"message", "the arguments are not JSON"}, {"ok", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    FetchAnswer answer = Call("POST", c.path, c.body);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(json::parse(answer.body), c.reply);
  }
}

TEST_F(PeerTest, UnknownEndpointsAndSeedsGetTheServicesErrorBody) {
  FetchAnswer missing = Call("GET", "/No/Such");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(json::parse(missing.body).at("error"), 2);
  EXPECT_EQ(*missing.Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(Call("POST", "/Time/UtcNow").status, 405);

  for (auto [kind, body] : {std::pair{"nonsense", "{}"},
                            {"function", "{\"name\": 5}"},
                            {"function", "[{\"name\": \"a\"}, 7]"},
                            {"resolve", "not json"}}) {
    SCOPED_TRACE(std::string(kind) + " " + body);
    FetchAnswer answer = Call("POST", std::string("/_peer/seed/") + kind, body);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(json::parse(answer.body).at("error"), 1);
  }
  // A refused array leaves nothing of itself behind.
  EXPECT_EQ(Call("POST", "/functions/a", "{}").status, 404);
}

// The peer compresses nothing on its own, so that a client meets an encoding only where a test asked for one.
TEST_F(PeerTest, AnswersGoOutAsMadeWhateverTheClientAccepts) {
  for (const char* path : {"/Time/UtcNow", "/resolve?host=duskmere.test", "/No/Such"}) {
    FetchAnswer answer = Call("GET", path, "", {.headers = {"Accept-Encoding: gzip, deflate, br"}});
    EXPECT_FALSE(answer.Header("Content-Encoding")) << path;
  }
}

// How a guest takes its account to another device: the account page binds an address, a reset sets its
// password, and the address signs in to the same account, never before the password is set.
TEST_F(PeerTest, AnAddressBoundToAGuestSignsInOnceAResetHasSetItsPassword) {
  const json guest =
      CallJson("POST", "/UserAuth/Login",
               json{{"loginType", "Guest"}, {"credential", R"({"UniqueId": "first-phone"})"}}.dump());
  const std::string token = guest["session"]["token"];
  const auto code = [this](const std::string& account) -> std::string {
    return CallJson("GET", "/_peer/users/code?account=" + account)["code"];
  };
  const std::string email = "keeper@duskmere.test";
  ASSERT_EQ(
      Call("POST", "/UserAuth/SendVerificationCode", json{{"account", email}, {"type", 1}}.dump()).status,
      200);
  FetchRequest page;
  page.headers = {"Cookie: session=" + token};
  ASSERT_EQ(
      Call("POST", "/account/api/bind-email", json{{"value", email}, {"code", code(email)}}.dump(), page)
          .status,
      200);
  const auto signIn = [&](const std::string& password) {
    return Call("POST", "/UserAuth/Login",
                json{{"loginType", "Email"}, {"account", email}, {"password", password}}.dump());
  };
  EXPECT_EQ(signIn("").status, 400) << "no password opens a bound address before one is set";
  FetchRequest first;
  first.headers = {"Authorization: Bearer " + token};
  ASSERT_EQ(Call("POST", "/UserProfile/GetUserProfile", "{}", first).status, 200);

  // The address proves itself again by a code; its reset still waits for the mailed link, as the game tells
  // the player.
  ASSERT_EQ(
      Call("POST", "/UserAuth/SendVerificationCode", json{{"account", email}, {"type", 1}}.dump()).status,
      200);
  ASSERT_EQ(Call("POST", "/UserAuth/ValidateVerificationCode",
                 json{{"account", email}, {"code", code(email)}}.dump())
                .status,
            200);
  ASSERT_EQ(
      Call("POST", "/UserAuth/ResetPasswordByEmail", json{{"email", email}, {"password", "Keeper123"}}.dump())
          .status,
      200);
  EXPECT_EQ(signIn("Keeper123").status, 400) << "not before the link is opened";
  ASSERT_EQ(Call("GET", "/account/confirm-reset?account=" + email + "&code=" + code(email)).status, 200);
  EXPECT_EQ(signIn("Keeper124").status, 400);
  const FetchAnswer second = signIn("Keeper123");
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(json::parse(second.body)["user"]["id"], guest["user"]["id"]);

  // The new password ended the first device's session: it renews no more.
  EXPECT_EQ(Call("POST", "/UserProfile/GetUserProfile", "{}", first).status, 401);
  FetchRequest kept;
  kept.headers = {"Authorization: Bearer " + json::parse(second.body)["session"]["token"].get<std::string>()};
  EXPECT_EQ(Call("POST", "/UserProfile/GetUserProfile", "{}", kept).status, 200);
}

// Each exchange that moves belongings, sent again under its identity once the first was booked, is answered
// as the first and books nothing more, though what the first passed would refuse a new one now: the
// player's one redemption a second, a code or a mail past its end, a hero owned, an ad's time and views.
TEST_F(PeerTest, AnExchangeSentAgainIsAnsweredAsTheFirstWhateverWouldRefuseANewOne) {
  using namespace std::chrono;
  const sys_days day = year(2030) / January / 1;
  ThePeer().SetClock(day);
  ThePeer().Seed("game_session", R"({"token": "token-7", "userId": "7"})");
  ThePeer().Seed("game_player", R"({"userId": "7", "premiumDiamonds": 100})");
  ThePeer().Seed("giftcode", json{{"code", "DUSK-1"},
                                  {"id", "0e000000-0000-4000-8000-000000000001"},
                                  {"content", R"([{"id": "premium_diamond", "count": 5}])"},
                                  {"expiresAtMs",
                                   duration_cast<milliseconds>((day + hours(1)).time_since_epoch()).count()}}
                                 .dump());
  ThePeer().Seed("mail", R"({"userId": "7", "mailBoxId": "0e000000-0000-4000-8000-0000000000aa",
                             "expiredAt": "2030-01-01T03:00:00.000Z",
                             "attachments": [{"id": "premium_diamond", "count": 3}]})");
  ThePeer().Seed("shop_row", R"({"id": 101, "price": {"type": 16, "amount": 10},
                                 "grants": [{"type": 40, "value1": 2, "value2": 0}], "stock": 1})");
  ThePeer().Seed("ad_allowance", R"({"scene": 4, "views": 1,
                                     "rewards": [{"type": 16, "value1": 5, "value2": 0}]})");
  FetchRequest signedIn;
  signedIn.headers = {"Authorization: Bearer token-7", "x-unique-id: device-7"};
  const auto books = [this] {
    json grants = json::array();
    for (const auto& [id, grant] : ThePeer().State().Records("platform_notify")) grants.push_back(id);
    return json{{"player", json::parse(ThePeer().State().Record("game_player", "7").value_or("{}"))},
                {"grants", grants}};
  };
  struct Case {
    std::string name, path, body;
    std::function<void()> thenLater;  // what would refuse the same exchange made anew
  } cases[] = {
      {"a gift code within the player's second", "/v1/GiftCode/Exchange",
       R"({"code": "DUSK-1", "requestId": "redemption-1"})", [] {}},
      {"a gift code past its end", "/v1/GiftCode/Exchange",
       R"({"code": "DUSK-1", "requestId": "redemption-1"})", [&] { ThePeer().SetClock(day + hours(2)); }},
      {"a mail's claim past its end", "/Mail/AcceptAttachments",
       R"({"mailBoxIds": ["0e000000-0000-4000-8000-0000000000aa"]})",
       [&] { ThePeer().SetClock(day + hours(4)); }},
      {"a hero's purchase once owned and dearer", "/GameSave/PurchaseIapItem?id=101&purchaseId=purchase-1",
       "",
       [&] {
         ThePeer().Seed("shop_row", R"({"id": 101, "price": {"type": 16, "amount": 100000},
                                        "grants": [{"type": 40, "value1": 2, "value2": 0}], "stock": 1})");
       }},
      {"a run's report", "/GameSave/GameEnd",
       R"({"runId": "run-1", "levelId": 3, "exp": 100, "isWin": true, "difficultyLevel": 1})", [] {}},
      {"an ad's view out of time and views", "/GameSave/RequireAd",
       R"({"scene": 4, "localTime": "2030-01-01T04:00:00.000Z", "watchId": "watch-1"})",
       [&] { ThePeer().SetClock(day + hours(8)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FetchAnswer first = Call("POST", c.path, c.body, signedIn);
    ASSERT_EQ(first.status, 200) << first.body;
    const json booked = books();
    c.thenLater();
    const FetchAnswer again = Call("POST", c.path, c.body, signedIn);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(json::parse(again.body), json::parse(first.body));
    EXPECT_EQ(books(), booked);
  }
  EXPECT_EQ(json::parse(ThePeer().State().Record("game_player", "7").value())["premiumDiamonds"],
            100 + 5 + 3 - 10 + 2 + 5)
      << "each paid once: the gift, the mail, the hero, the run and the ad";
  // Another redemption of the code is refused and books nothing.
  const json booked = books();
  EXPECT_EQ(
      Call("POST", "/v1/GiftCode/Exchange", R"({"code": "DUSK-1", "requestId": "redemption-2"})", signedIn)
          .status,
      400);
  EXPECT_EQ(books(), booked);
}

// A code takes a few wrong tries and is gone: the right one no longer works, and only a new code does.
TEST_F(PeerTest, ACodeIsGoneAfterFiveWrongTries) {
  const std::string phone = "13800138000";
  const auto send = [&] {
    ASSERT_EQ(
        Call("POST", "/UserAuth/SendVerificationCode", json{{"account", phone}, {"type", 2}}.dump()).status,
        200);
  };
  const auto code = [&] { return CallJson("GET", "/_peer/users/code?account=" + phone)["code"]; };
  const auto registerWith = [&](const std::string& tried) {
    return Call("POST", "/UserAuth/RegisterByPhone",
                json{{"phone", phone}, {"password", "Keeper123"}, {"verification_code", tried}}.dump());
  };
  send();
  const std::string right = code();
  const std::string wrong = right == "111111" ? "222222" : "111111";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(registerWith(wrong).status, 400) << i;
  EXPECT_EQ(registerWith(right).status, 400) << "the right code after five wrong ones";
  send();
  const FetchAnswer registered = registerWith(code());
  EXPECT_EQ(registered.status, 200) << registered.body;

  // The same holds for a reset of the password by phone, which answers 3 for every refused code.
  send();
  const std::string resetCode = code();
  const auto reset = [&](const std::string& tried) {
    return Call("POST", "/UserAuth/ResetPasswordByPhone",
                json{{"phone", phone}, {"password", "Keeper456"}, {"code", tried}}.dump());
  };
  const std::string miss = resetCode == "111111" ? "222222" : "111111";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reset(miss).status, 400) << i;
  EXPECT_EQ(reset(resetCode).status, 200) << "four misses leave the code good";
  send();
  const std::string last = code();
  const std::string missed = last == "111111" ? "222222" : "111111";
  for (int i = 0; i < 5; ++i) reset(missed);
  EXPECT_THAT(reset(last).body, HasSubstr("\"error\":3"));
}

// New codes buy no new guesses: twenty wrong codes of an address in a row, over however many codes it was
// sent, refuse its codes for fifteen minutes of the peer's clock, the right one of a fresh code included.
TEST_F(PeerTest, SendingNewCodesDoesNotRenewTheGuesses) {
  const std::string phone = "13900139000";
  const auto send = [&] {
    EXPECT_EQ(
        Call("POST", "/UserAuth/SendVerificationCode", json{{"account", phone}, {"type", 2}}.dump()).status,
        200);
    return CallJson("GET", "/_peer/users/code?account=" + phone)["code"].get<std::string>();
  };
  const auto validate = [&](const std::string& tried) {
    return Call("POST", "/UserAuth/ValidateVerificationCode",
                json{{"account", phone}, {"code", tried}}.dump())
        .status;
  };
  for (int i = 0; i < 20; ++i) {
    if (i % 4 == 0) send();
    EXPECT_EQ(validate("000000"), 400) << i;
  }
  EXPECT_EQ(validate(send()), 400) << "a fresh code while the address is refused";
  ThePeer().SetClockOffset(std::chrono::minutes(16));
  EXPECT_EQ(validate(send()), 200) << "the refusal has ended";
  // A right code starts the count again: nineteen misses, a right one, nineteen more leave codes good.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 19; ++i) {
      if (i % 4 == 0) send();
      EXPECT_EQ(validate("000000"), 400) << round << " " << i;
    }
    EXPECT_EQ(validate(send()), 200) << round;
  }
}

// Five wrong passwords in a row lock the account's password for fifteen minutes of the peer's clock: the
// right one too is refused meanwhile; a right one before then starts the count again.
TEST_F(PeerTest, WrongPasswordsLockTheAccountForAWhile) {
  const std::string email = "warden@duskmere.test";
  ASSERT_EQ(
      Call("POST", "/UserAuth/SendVerificationCode", json{{"account", email}, {"type", 1}}.dump()).status,
      200);
  const std::string code = CallJson("GET", "/_peer/users/code?account=" + email)["code"];
  ASSERT_EQ(
      Call("POST", "/UserAuth/ValidateVerificationCode", json{{"account", email}, {"code", code}}.dump())
          .status,
      200);
  ASSERT_EQ(
      Call("POST", "/UserAuth/RegisterByEmail", json{{"email", email}, {"password", "Warden123"}}.dump())
          .status,
      200);
  const auto signIn = [&](const std::string& password) {
    return Call("POST", "/UserAuth/Login",
                json{{"loginType", "Email"}, {"account", email}, {"password", password}}.dump())
        .status;
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(signIn("wrong-one"), 400);
  EXPECT_EQ(signIn("Warden123"), 200) << "four misses do not lock";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn("wrong-one"), 400);
  EXPECT_EQ(signIn("Warden123"), 400) << "locked";
  ThePeer().SetClockOffset(std::chrono::minutes(14));
  EXPECT_EQ(signIn("Warden123"), 400) << "still locked";
  ThePeer().SetClockOffset(std::chrono::minutes(16));
  EXPECT_EQ(signIn("Warden123"), 200) << "the lock has ended";
}

// A gift code is redeemed for a signed-in player alone: without a session it is refused and stays good.
TEST_F(PeerTest, AGiftCodeWantsASessionAndStaysGoodWithoutOne) {
  ThePeer().Seed("game_session", R"({"token": "token-8", "userId": "8"})");
  ThePeer().Seed("giftcode", R"({"code": "DUSK-8", "id": "0e000000-0000-4000-8000-000000000008",
                                 "content": [{"id": "premium_diamond", "count": 5}]})");
  const std::string body = R"({"code": "DUSK-8", "requestId": "redemption-8"})";
  const FetchAnswer anonymous = Call("POST", "/v1/GiftCode/Exchange", body);
  EXPECT_EQ(anonymous.status, 401);
  EXPECT_THAT(anonymous.body, HasSubstr("10001"));
  FetchRequest signedIn;
  signedIn.headers = {"Authorization: Bearer token-8", "x-unique-id: device-8"};
  const FetchAnswer redeemed = Call("POST", "/v1/GiftCode/Exchange", body, signedIn);
  EXPECT_EQ(redeemed.status, 200) << redeemed.body;
}

// A body is bounded as it is decoded, whether it gives its length, comes in chunks or inflates: the
// endpoint never sees one past the bound, and the request log keeps a bounded part of what it saw.
TEST_F(PeerTest, EveryBodyIsBoundedAndTheLogKeepsABoundedPart) {
  const size_t bound = size_t{64} << 20;
  // 65 MB in chunks.
  FetchRequest chunked;
  chunked.headers = {"Transfer-Encoding: chunked", "Content-Type: application/json"};
  chunked.timeoutMs = 30000;
  const FetchAnswer inChunks = Call("POST", "/functions/echo", std::string(bound + (1 << 20), ' '), chunked);
  EXPECT_TRUE(inChunks.status == 413 || inChunks.code != CURLE_OK) << inChunks.status;
  // 100 MB of spaces in some hundred kilobytes of gzip.
  std::string spaces(size_t{100} << 20, ' ');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string gzip(deflateBound(&stream, spaces.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(spaces.data());
  stream.avail_in = uInt(spaces.size());
  stream.next_out = reinterpret_cast<Bytef*>(gzip.data());
  stream.avail_out = uInt(gzip.size());
  ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  gzip.resize(stream.total_out);
  deflateEnd(&stream);
  spaces = {};
  FetchRequest compressed;
  compressed.headers = {"Content-Encoding: gzip", "Content-Type: application/json"};
  compressed.timeoutMs = 30000;
  const FetchAnswer inflating = Call("POST", "/functions/echo", gzip, compressed);
  EXPECT_TRUE(inflating.status == 413 || inflating.code != CURLE_OK) << inflating.status;
  for (const RecordedRequest& request : ThePeer().Requests())
    EXPECT_NE(request.path, "/functions/echo") << "a body past the bound reached the endpoint";

  // Two megabytes pass, and the log keeps the first of them.
  const FetchAnswer large = Call("POST", "/functions/echo", "[\"" + std::string(2 << 20, 'x') + "\"]");
  EXPECT_EQ(large.status, 200);
  const auto requests = ThePeer().Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().path, "/functions/echo");
  EXPECT_EQ(requests.back().body.size(), size_t{1} << 20);
}

// Header lines past their bound are refused before anything is served or logged, whatever the method, so
// that no request's headers stay in the peer's memory after it.
TEST_F(PeerTest, HeadersPastTheirBoundAreRefusedAndNotLogged) {
  FetchRequest padded;
  for (int i = 0; i < 100; ++i)
    padded.headers.push_back(fmt::format("X-Pad-{}: {}", i, std::string(1000, 'a')));
  for (const char* method : {"GET", "POST"}) {
    SCOPED_TRACE(method);
    ThePeer().ClearRequests();
    const FetchAnswer answer =
        Call(method, "/Time/UtcNow", method == std::string("POST") ? "{}" : "", padded);
    EXPECT_EQ(answer.status, 431) << answer.body;
    EXPECT_TRUE(ThePeer().Requests().empty());
  }
  // The game's own few kilobytes pass.
  FetchRequest usual;
  for (int i = 0; i < 8; ++i) usual.headers.push_back(fmt::format("X-Pad-{}: {}", i, std::string(1000, 'a')));
  EXPECT_EQ(Call("GET", "/Time/UtcNow", "", usual).status, 200);
  ASSERT_EQ(ThePeer().Requests().size(), 1u);
}

TEST(PeerRestartTest, ARestartedPeerKeepsItsStateAndItsRoot) {
  std::string folder = (std::filesystem::temp_directory_path() / "duskmere-peer-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  std::string thumbprint;
  {
    ScopedPeer first(folder);
    first->Seed("function", R"({"name": "kept", "reply": {"n": 1}})");
    first->State().PutRecord("account", "7", R"({"name": "Mira"})");
    thumbprint = first->RootThumbprint();
  }
  {
    ScopedPeer second(folder);
    EXPECT_EQ(second->RootThumbprint(), thumbprint);
    EXPECT_EQ(second->State().Record("account", "7"), R"({"name": "Mira"})");
    FetchAnswer answer = Fetch({.url = "https://api.duskmere.test/functions/kept",
                                .method = "POST",
                                .body = "{}",
                                .caFile = second->CaFile(),
                                .port = second->Port()});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"n":1})");
  }
  std::filesystem::remove_all(folder);
}

// A game that is still running looks for the peer where it was: a restart on the same state comes back on the
// same ports while they are free, and on others when one is taken.
TEST(PeerRestartTest, ARestartedPeerComesBackOnItsPorts) {
  std::string folder = (std::filesystem::temp_directory_path() / "duskmere-peer-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  int pinned = 0, http = 0, pages = 0;
  {
    ScopedPeer first(folder);
    pinned = first->Port();
    http = first->HttpPort();
    pages = first->PagesPort();
  }
  {
    ScopedPeer second(folder);
    EXPECT_EQ(second->Port(), pinned);
    EXPECT_EQ(second->HttpPort(), http);
    EXPECT_EQ(second->PagesPort(), pages);
    FetchAnswer answer = Fetch(
        {.url = "https://api.duskmere.test/Time/UtcNow", .caFile = second->CaFile(), .port = second->Port()});
    EXPECT_EQ(answer.status, 200);
  }
  {
    // The pinned port taken by another peer of its own folder: this one listens elsewhere.
    std::string other = (std::filesystem::temp_directory_path() / "duskmere-peer-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(other.data()));
    std::filesystem::copy_file(std::filesystem::path(folder) / "ports.json",
                               std::filesystem::path(other) / "ports.json");
    ScopedPeer holder(folder);
    ScopedPeer third(other);
    EXPECT_NE(third->Port(), holder->Port());
    EXPECT_GT(third->Port(), 0);
    std::filesystem::remove_all(other);
  }
  std::filesystem::remove_all(folder);
}

TEST(StoreTest, ATransactionThatThrowsLeavesNothingBehind) {
  std::string folder = (std::filesystem::temp_directory_path() / "duskmere-store-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  {
    Store store(std::filesystem::path(folder) / "state.sqlite");
    store.ExecuteScript(
        "CREATE TABLE wallets (id INTEGER PRIMARY KEY, coins INTEGER NOT NULL CHECK (coins >= 0))");
    store.Execute("INSERT INTO wallets (id, coins) VALUES (?, ?)", {std::int64_t(1), std::int64_t(10)});
    EXPECT_THROW(store.Transaction([&] {
      store.Execute("UPDATE wallets SET coins = coins + 5 WHERE id = 1");
      store.Execute("UPDATE wallets SET coins = coins - 100 WHERE id = 1");
    }),
                 std::runtime_error);
    EXPECT_EQ(Store::Integer(store.Query("SELECT coins FROM wallets WHERE id = ?", {std::int64_t(1)})[0][0]),
              10);
    store.Transaction([&] { store.Execute("UPDATE wallets SET coins = coins - 4 WHERE id = 1"); });
    EXPECT_EQ(Store::Integer(store.Query("SELECT coins FROM wallets")[0][0]), 6);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace service_peer
