#include "engine/net/http.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/x509_vfy.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <future>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_internal.h"
#include "engine/net/tls_server.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using nettest::SeenRequest;
using nettest::TestChain;
using nettest::TestServer;

constexpr std::string_view kText = "The lantern gutters; the dark comes back over the floor.";

// Made once: key generation is the slowest part of a test.
const TestChain& OurChain() {
  static const TestChain chain = nettest::MakeTestChain("Duskmere Test Root", {"maker.test", "other.test"});
  return chain;
}

const TestChain& StrangersChain() {
  static const TestChain chain = nettest::MakeTestChain("Stranger Root", {"maker.test"});
  return chain;
}

std::string Deflated(std::string_view text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
           text.size());
  out.resize(size);
  return out;
}

void AddRoutes(TestServer& server) {
  httplib::Server& routes = server.Routes();
  routes.Get("/echo", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(kText), "text/plain");
  });
  routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.body, "text/plain");
  });
  routes.Put("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.body, "text/plain");
  });
  routes.Delete("/echo", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("gone", "text/plain");
  });
  routes.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(AsText(GzipCompress(AsBytes(kText))), "text/plain");
  });
  routes.Get("/deflate", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "deflate");
    response.set_content(Deflated(kText), "text/plain");
  });
  // A gzip file sent with gzip on the wire: decoded once, it is still the file.
  routes.Get("/gzip-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "gzip");
    response.set_content(AsText(GzipCompress(GzipCompress(AsBytes(kText)))), "application/gzip");
  });
  routes.Get("/headers", [](const httplib::Request&, httplib::Response& response) {
    response.headers.emplace("retry-after", "7");
    response.headers.emplace("x-trace-id", "trace-1");
    response.headers.emplace("x-many", "one");
    response.headers.emplace("x-many", "two");
    response.set_content("{}", "application/json");
  });
  routes.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.headers.emplace("x-trace-id", "trace-500");
    response.set_content(R"({"code":7})", "application/json");
  });
  // Far longer than the client's time-out, so that a loaded machine never answers it in time.
  routes.Get("/slow", [&server](const httplib::Request&, httplib::Response& response) {
    for (int i = 0; i < 200 && !server.Stopping(); ++i) std::this_thread::sleep_for(25ms);
    response.set_content("late", "text/plain");
  });
  // Headers, a first piece, and then nothing for a long while.
  routes.Get("/stall", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
      sink.write("{", 1);
      for (int i = 0; i < 200 && !server.Stopping(); ++i) std::this_thread::sleep_for(25ms);
      sink.done();
      return true;
    });
  });
  // Eight pieces 100 ms apart: longer than the time-out in all, but never silent for as long. Of a kind
  // that the server does not compress, since compressing would hold the pieces back.
  routes.Get("/trickle", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [&server](size_t offset, httplib::DataSink& sink) {
                                            if (offset >= 8 || server.Stopping()) {
                                              sink.done();
                                              return true;
                                            }
                                            std::this_thread::sleep_for(100ms);
                                            sink.write("x", 1);
                                            return true;
                                          });
  });
  routes.Get("/to-other", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(fmt::format("https://other.test:{}/echo", server.Port()));
  });
  routes.Get("/to-plain", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("http://maker.test/echo");
  });
  routes.Get("/to-same",
             [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo"); });
}

class Http : public EngineTest {
 protected:
  // A server for our chain and a client that trusts our root, time-out cut short for the tests.
  void SetUp() override {
    EngineTest::SetUp();
    server = std::make_unique<TestServer>(&OurChain());
    AddRoutes(*server);
    server->Start();
    rootFile = DataDir() / "root.pem";
    ASSERT_FALSE(WriteFileAtomically(rootFile, OurChain().rootPem));
    client = MakeClient(fmt::format("https://localhost:{}/", server->Port()));
  }

  // Clients first: their connections would keep the server's threads waiting.
  void TearDown() override {
    client.reset();
    server.reset();
    EngineTest::TearDown();
  }

  std::unique_ptr<HttpClient> MakeClient(std::string base) const {
    auto made = std::make_unique<HttpClient>(std::move(base));
    made->SetExtraRoots(rootFile);
    made->SetTimeout(400ms);
    return made;
  }

  // For a test that waits for an answer or a refusal and for no time-out: a handshake whose check reads the
  // system's roots can take longer than the short time-out on a loaded machine under the sanitizer. It is
  // still shorter than Await's own limit, so that a hang fails as a time-out.
  std::unique_ptr<HttpClient> MakePatientClient(std::string base) const {
    auto made = MakeClient(std::move(base));
    made->SetTimeout(8s);
    return made;
  }

  // The maker's hosts, written without a port, reach the test server.
  void RedirectMakerHosts(HttpClient& to) const {
    to.SetConnectRedirects({{.host = "maker.test", .toHost = "127.0.0.1", .toPort = server->Port()},
                            {.host = "other.test", .toHost = "127.0.0.1", .toPort = server->Port()}});
  }

  // Runs frames until the task ends, as the game would: the answer arrives in the frame loop.
  template <class T>
  static T Await(Task<T> task) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (task.IsPending() && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(task.IsPending()) << "the request never ended";
    return task.Result();
  }

  static HttpError AwaitError(Task<HttpResponse> task) {
    try {
      const HttpResponse response = Await(std::move(task));
      ADD_FAILURE() << "answered " << response.status << " where an error was expected";
    } catch (const HttpError& error) {
      return error;
    }
    return HttpError(HttpErrorKind::Refused, "nothing");
  }

  HttpResponse Get(HttpClient& with, std::string url) { return Await(with.Send({.url = std::move(url)})); }

  std::unique_ptr<TestServer> server;
  std::unique_ptr<HttpClient> client;
  Path rootFile;
};

TEST_F(Http, DefaultHeadersGoWithEveryRequestAndARequestReplacesItsOwn) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  ASSERT_TRUE(client->SetDefaultHeader("x-distro-id", "7"));
  ASSERT_TRUE(client->SetDefaultHeader("Accept-Language", std::vector<std::string>{"zh-Hans-US", "en-US"}));
  ASSERT_TRUE(client->SetDefaultHeader("x-game-lang", "English"));
  ASSERT_TRUE(client->SetDefaultHeader("x-game-lang", "German"));  // Replaced, never doubled.
  HttpRequest request{.method = "POST", .url = "echo", .body = "{\"a\":1}"};
  request.headers.Add("x-distro-id", "8");
  request.headers.Add("Content-Type", "application/json");
  const HttpResponse response = Await(client->Send(std::move(request)));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"a\":1}");
  client->RemoveDefaultHeader("x-game-lang");
  EXPECT_EQ(Get(*client, "/echo").body, kText);

  const std::vector<SeenRequest> seen = server->Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Header("x-distro-id"), "8");
  EXPECT_EQ(seen[0].Header("Accept-Language"), "zh-Hans-US, en-US");
  EXPECT_EQ(seen[0].Header("x-game-lang"), "German");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(std::ranges::count_if(seen[0].headers, [](const auto& h) { return h.first == "x-game-lang"; }),
            1);
  EXPECT_EQ(seen[1].Header("x-distro-id"), "7");
  EXPECT_FALSE(seen[1].HasHeader("x-game-lang"));
  EXPECT_FALSE(seen[1].HasHeader("Expect"));
}

// Handles serve one request after another, each keeping what all requests set alike: nothing of one
// request's own, its method, body or lines, goes with the next.
TEST_F(Http, AHandleThatServedOneRequestCarriesNothingOfItIntoTheNext) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  HttpRequest post{.method = "POST", .url = "echo", .body = "{\"a\":1}"};
  post.headers.Add("x-once", "1");
  EXPECT_EQ(Await(client->Send(std::move(post))).body, "{\"a\":1}");
  const HttpResponse head = Await(client->Send({.method = "HEAD", .url = "echo"}));
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(Get(*client, "/echo").body, kText);
  EXPECT_EQ(Await(client->Send({.method = "DELETE", .url = "echo"})).body, "gone");
  EXPECT_EQ(Await(client->Send({.method = "PUT", .url = "echo"})).body, "");
  EXPECT_EQ(Get(*client, "/echo").body, kText);
  EXPECT_EQ(Await(client->Send({.method = "POST", .url = "echo", .body = "b"})).body, "b");

  const std::vector<SeenRequest> seen = server->Seen();
  std::vector<std::string> methods;
  for (const SeenRequest& request : seen) methods.push_back(request.method);
  EXPECT_THAT(methods, testing::ElementsAre("POST", "HEAD", "GET", "DELETE", "PUT", "GET", "POST"));
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].Header("x-once"), "1");
  EXPECT_FALSE(seen[2].HasHeader("x-once"));
  EXPECT_FALSE(seen[2].HasHeader("Content-Length"));
  EXPECT_FALSE(seen[3].HasHeader("Content-Length"));
  EXPECT_EQ(seen[4].Header("Content-Length"), "0");
  EXPECT_FALSE(seen[5].HasHeader("Content-Length"));
}

// A client keeps the addresses that its requests named: each request still goes where its own says, also
// past the most that it keeps, and after a change of the client's settings.
TEST_F(Http, EachRequestGoesToItsOwnAddressWhateverWentBefore) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  const std::string absolute = fmt::format("https://localhost:{}/echo", server->Port());
  std::vector<std::string> sent;
  for (int i = 0; i < 150; ++i) {
    const std::string url = i % 10 == 0 ? "echo" : i % 10 == 5 ? absolute : fmt::format("n/{}", i);
    if (i == 75) ASSERT_TRUE(client->SetDefaultHeader("x-game-lang", "English"));
    Get(*client, url);
    sent.push_back(url == absolute ? "/echo" : "/" + url);
  }
  std::vector<std::string> arrived;
  for (const SeenRequest& request : server->Seen()) arrived.push_back(request.path);
  EXPECT_EQ(arrived, sent);
}

// The worker wakes to take a request up and to read its reply (its headers and body may come apart), and for
// nothing beside: each wake-up is paid in the request's time.
TEST_F(Http, ARequestWakesTheWorkerToStartItAndToReadItsReply) {
  // A server that sends its reply's headers and body at once, rather than holding the body back until the
  // headers are acknowledged, and keeps its connection for every request, as the services do.
  TestServer prompt(&OurChain());
  AddRoutes(prompt);
  prompt.Routes().set_tcp_nodelay(true);
  prompt.Routes().set_keep_alive_max_count(100);
  prompt.Start();
  auto near = MakePatientClient(fmt::format("https://localhost:{}/", prompt.Port()));
  EXPECT_EQ(Get(*near, "/echo").body, kText);  // The connection is made, and kept.
  constexpr uint64_t kRequests = 20;
  const uint64_t before = HttpClient::WorkerWakeUps();
  for (uint64_t i = 0; i < kRequests; ++i) {
    EXPECT_EQ(Get(*near, "/echo").body, kText);
    std::this_thread::sleep_for(25ms);  // An idle worker sleeps through a pause between requests.
  }
  const uint64_t woken = HttpClient::WorkerWakeUps() - before;
  EXPECT_GE(woken, kRequests);
  EXPECT_LE(woken, 3 * kRequests);
}

// A wake-up that comes while the driver drains its event is taken as seen, and the next one still writes the
// event: were the first swallowed with the flag left set, no later wake-up would end a driver's sleep on its
// connections: a request or a post handed over from another thread would wait out the driver's longest poll.
TEST(HttpWakeEvent, AWakeUpWhileTheDriverDrainsLeavesTheNextOneHeard) {
  net::WakeEvent event;
  const auto readable = [&] {
    pollfd watched{.fd = event.Fd(), .events = POLLIN};
    return poll(&watched, 1, 0) == 1;
  };
  event.Wake();
  event.Wake();
  EXPECT_TRUE(readable());
  event.Drain([&] { event.Wake(); });  // Another thread hands something over just then.
  event.Wake();
  EXPECT_TRUE(readable());
  event.Drain();
  EXPECT_FALSE(readable());
}

// The main thread that waits between frames reads the reply and gives the answer itself: no other thread
// hands it over. And while it stays away, in a wait of its own, the worker carries its requests on.
TEST_F(Http, TheThreadThatWaitsForAReplyReadsItAndAWorkerStandsInForABusyOne) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  Step();                                        // This thread runs the frames.
  EXPECT_EQ(Get(*client, "/echo").body, kText);  // The connection is made, and kept.
  std::promise<std::thread::id> answeredOn;
  client->SendFromAnyThread({.url = "/echo"}, [&](HttpOutcome outcome) {
    EXPECT_TRUE(outcome.response);
    answeredOn.set_value(std::this_thread::get_id());
  });
  std::future<std::thread::id> answered = answeredOn.get_future();
  FramePacer pacer;
  for (int frame = 0; frame < 600 && answered.wait_for(0s) != std::future_status::ready; ++frame)
    pacer.Wait(16ms);
  ASSERT_EQ(answered.wait_for(0s), std::future_status::ready);
  EXPECT_EQ(answered.get(), std::this_thread::get_id());

  std::promise<int> status;
  client->SendFromAnyThread({.url = "/echo"}, [&](HttpOutcome outcome) {
    status.set_value(outcome.response ? outcome.response->status : 0);
  });
  std::future<int> ended = status.get_future();
  // No frame runs meanwhile: only the worker can answer it, well within the client's time-out.
  ASSERT_EQ(ended.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(ended.get(), 200);
}

// A reply that the worker carries while a frame runs long waits for the next frame's start, where the main
// thread reads its own: taken up at the end of the frame that runs, it would open a window after the start
// hooks, and a click in the frame after would find the window deaf.
TEST_F(Http, AReplyThatTheWorkerCarriesIsTakenUpAtTheNextFramesStart) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  Step();                                        // This thread runs the frames.
  EXPECT_EQ(Get(*client, "/echo").body, kText);  // The connection is made, and kept.
  Task<HttpResponse> reply = client->Send({.url = "/echo"});
  // One long frame: only its end takes up posts, and the worker steps in after the grace and answers.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (HttpClient::TransfersInFlight() > 0 && std::chrono::steady_clock::now() < end) {
    RunOtherThreadsPosts();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(HttpClient::TransfersInFlight(), 0);
  for (int frameEnd = 0; frameEnd < 50; ++frameEnd) {
    RunOtherThreadsPosts();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(reply.IsPending());
  RunMainThreadPosts();  // The next frame's start.
  ASSERT_FALSE(reply.IsPending());
  EXPECT_EQ(reply.Result().body, kText);
}

TEST_F(Http, CompressedBodiesAreDecodedOnceAndNoLongerNameTheirEncoding) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  for (const char* path : {"/gzip", "/deflate"}) {
    const HttpResponse response = Get(*client, path);
    EXPECT_EQ(response.body, kText) << path;
    EXPECT_FALSE(response.headers.Has("Content-Encoding")) << path;
    EXPECT_FALSE(response.headers.Has("Content-Length")) << path;
    EXPECT_EQ(*response.headers.Find("Content-Type"), "text/plain") << path;
  }
  const HttpResponse file = Get(*client, "/gzip-file");
  EXPECT_EQ(GzipDecompress(AsBytes(file.body)).value_or(Bytes()), Bytes(kText.begin(), kText.end()));
  EXPECT_THAT(server->Seen().front().Header("Accept-Encoding"), testing::HasSubstr("gzip"));
}

TEST_F(Http, ReplyHeadersAreFoundByTheirUsualSpellingAndKeepEveryValue) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  const HttpResponse response = Get(*client, "/headers");
  ASSERT_TRUE(response.headers.Has("Retry-After"));
  EXPECT_EQ(*response.headers.Find("Retry-After"), "7");
  EXPECT_FALSE(response.headers.Has("retry-after"));  // Lookups are exact.
  EXPECT_EQ(*response.headers.Find("x-trace-id"), "trace-1");
  EXPECT_THAT(response.headers.Values("x-many"), testing::ElementsAre("one", "two"));
}

TEST_F(Http, AnErrorStatusIsAnAnswerThatEnsureSuccessTurnsIntoAnError) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  const HttpResponse response = Get(*client, "/fail");
  EXPECT_EQ(response.status, 500);
  try {
    EnsureSuccess(response);
    ADD_FAILURE() << "a 500 passed";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.Kind(), HttpErrorKind::Status);
    ASSERT_TRUE(error.Response());
    EXPECT_EQ(error.Response()->body, R"({"code":7})");
    EXPECT_EQ(*error.Response()->headers.Find("x-trace-id"), "trace-500");
  }
}

// Both go over a connection made beforehand with the patient time-out, so that the short one times the body
// alone: a handshake on a loaded machine can outlast it.
TEST_F(Http, ABodyThatStallsAfterItsHeadersTimesOutButASteadyOneDoesNot) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  EXPECT_EQ(Get(*client, "/echo").body, kText);
  client->SetTimeout(400ms);
  const HttpResponse trickled = Get(*client, "/trickle");
  EXPECT_EQ(trickled.body, "xxxxxxxx");

  const auto started = std::chrono::steady_clock::now();
  const HttpError stalled = AwaitError(client->Send({.url = "/stall", .cancelOnlyBeforeHeaders = true}));
  EXPECT_EQ(stalled.Kind(), HttpErrorKind::Timeout) << stalled.what();
  EXPECT_THAT(stalled.what(), testing::HasSubstr("body"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "the stall would have lasted 5 s";
  const std::vector<SeenRequest> seen = server->Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].clientPort, seen[0].clientPort) << "the trickle needed a handshake of its own";
  EXPECT_EQ(seen[2].clientPort, seen[0].clientPort) << "the stall needed a handshake of its own";
}

// A headless game keeps to the real clock while any request is out, answered or failed alike.
TEST_F(Http, ARequestIsInFlightFromItsSendingToItsEnd) {
  const int before = HttpClient::TransfersInFlight();
  // The trickle must be answered: its handshake gets the patient time-out, while the stall needs the short
  // one.
  const std::unique_ptr<HttpClient> patient =
      MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  Task<HttpResponse> trickled = patient->Send({.url = "/trickle"});
  Task<HttpResponse> stalled = client->Send({.url = "/stall", .cancelOnlyBeforeHeaders = true});
  EXPECT_EQ(HttpClient::TransfersInFlight(), before + 2);
  EXPECT_EQ(Await(std::move(trickled)).body, "xxxxxxxx");
  AwaitError(std::move(stalled));
  EXPECT_EQ(HttpClient::TransfersInFlight(), before);
}

// A server closes the connections that stay idle past its keep-alive time, and sends its farewell on each
// first; such a connection still looks usable to the pool. A burst leaves many of them, and the next request
// is answered all the same.
TEST_F(Http, ARequestAfterTheServerClosedTheIdleConnectionsOfABurstIsAnswered) {
  TestServer closing(&OurChain());
  AddRoutes(closing);
  closing.Routes().set_keep_alive_timeout(1);
  closing.Routes().Get("/pause", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(150ms);
    response.set_content("done", "text/plain");
  });
  closing.Start();
  const std::unique_ptr<HttpClient> pooled =
      MakePatientClient(fmt::format("https://localhost:{}/", closing.Port()));
  std::vector<Task<HttpResponse>> burst;
  for (int i = 0; i < 8; ++i) burst.push_back(pooled->Send({.url = "/pause"}));
  for (Task<HttpResponse>& one : burst) EXPECT_EQ(Await(std::move(one)).body, "done");
  std::this_thread::sleep_for(1500ms);
  Task<HttpResponse> got = pooled->Send({.url = "/echo"});
  Task<HttpResponse> posted = pooled->Send({.method = "POST", .url = "/echo", .body = "b"});
  EXPECT_EQ(Await(std::move(got)).body, kText);
  EXPECT_EQ(Await(std::move(posted)).body, "b");
}

// Each failure reaches its caller as its own kind, and none of them as a hang.
TEST_F(Http, FailuresAreToldApart) {
  // A port that was free a moment ago, and a name too long for any resolver to ask about.
  const int closedPort = [] {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
  }();
  const std::string longName = std::string(70, 'a') + ".invalid";
  auto stranger = std::make_unique<TestServer>(&StrangersChain());
  AddRoutes(*stranger);
  stranger->Start();

  // One hangs up in the middle of its body, the other does not speak HTTP at all.
  const nettest::RawServer dropping("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"cut\":");
  const nettest::RawServer babbling("SSH-2.0-nothing-like-http\r\n");
  CancellationSource cancel;
  cancel.CancelAfter(100ms);
  struct Case {
    std::string url;
    CancellationToken token;
    HttpErrorKind expected;
  };
  const std::vector<Case> cases = {
      {"/slow", {}, HttpErrorKind::Timeout},
      {fmt::format("https://127.0.0.1:{}/echo", closedPort), {}, HttpErrorKind::Connect},
      {fmt::format("https://{}/echo", longName), {}, HttpErrorKind::Name},
      {fmt::format("https://localhost:{}/echo", stranger->Port()), {}, HttpErrorKind::Trust},
      {"/slow", cancel.Token(), HttpErrorKind::Cancelled},
      {"ftp://localhost/echo", {}, HttpErrorKind::Refused},
      {fmt::format("http://127.0.0.1:{}/x", dropping.Port()), {}, HttpErrorKind::Transfer},
      {fmt::format("http://127.0.0.1:{}/x", babbling.Port()), {}, HttpErrorKind::Transfer},
  };
  // The short time-out only where it is what ends the request: a handshake on a loaded machine can outlast
  // it, and the others would then end as time-outs too. A hang of theirs would still end as one, of the
  // patient client's.
  const std::unique_ptr<HttpClient> patient =
      MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  for (const Case& one : cases) {
    const bool timesOut = one.expected == HttpErrorKind::Timeout;
    const auto started = std::chrono::steady_clock::now();
    const HttpError error =
        AwaitError((timesOut ? client : patient)->Send({.url = one.url, .cancel = one.token}));
    EXPECT_EQ(error.Kind(), one.expected) << one.url << ": " << error.what();
    if (timesOut) EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "the slow answer takes 5 s";
  }
}

TEST_F(Http, TheCertificateCheckSeesTheHostAndTheWholeChainAndMayRefuse) {
  std::mutex lock;
  std::vector<PresentedChain> presented;
  bool accept = true;
  client = MakePatientClient("https://maker.test/");
  RedirectMakerHosts(*client);
  client->SetExtraRoots({});  // The check alone decides on a root that the system does not know.
  client->SetCertificateCheck([&](const PresentedChain& chain) {
    const std::scoped_lock locked(lock);
    presented.push_back(chain);
    return accept;
  });
  EXPECT_EQ(Get(*client, "/echo").body, kText);

  ASSERT_EQ(presented.size(), 1u);
  const PresentedChain& seen = presented.front();
  EXPECT_EQ(seen.host, "maker.test");
  EXPECT_TRUE(seen.hostMatches);
  EXPECT_EQ(seen.verifyResult, X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN) << VerifyErrorText(seen.verifyResult);
  ASSERT_EQ(seen.chain.size(), 2u);
  EXPECT_EQ(seen.chain[0].der, OurChain().leafDer);
  EXPECT_EQ(seen.chain[1].der, OurChain().rootDer);
  EXPECT_EQ(seen.chain[1].sha1Thumbprint, ToHex(Sha1(OurChain().rootDer), /*upperCase=*/true));
  EXPECT_EQ(seen.chain[0].notBefore, OurChain().leafNotBefore);
  EXPECT_EQ(seen.chain[0].notAfter, OurChain().leafNotAfter);
  EXPECT_TRUE(seen.chain[0].IsValidAt(seen.checkedAt));
  EXPECT_EQ(seen.chain[1].subject, "CN=Duskmere Test Root");
  EXPECT_TRUE(IsSignedBy(seen.chain[0], seen.chain[1]));
  EXPECT_FALSE(IsSignedBy(seen.chain[1], seen.chain[0]));

  // A host in capitals with a trailing dot is redirected and named like its usual form, and given as written.
  EXPECT_EQ(Get(*client, "https://MAKER.Test./echo").body, kText);
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[1].host, "MAKER.Test.");
  EXPECT_TRUE(presented[1].hostMatches);

  // A new client has no connection to reuse, so its check runs again, and refuses.
  accept = false;
  auto refusing = MakePatientClient("https://maker.test/");
  RedirectMakerHosts(*refusing);
  refusing->SetCertificateCheck([&](const PresentedChain&) { return accept; });
  EXPECT_EQ(AwaitError(refusing->Send({.url = "/echo"})).Kind(), HttpErrorKind::Trust);
}

TEST_F(Http, AStrangersChainFailsTheStandardCheckThatACertificateCheckIsGiven) {
  auto stranger = std::make_unique<TestServer>(&StrangersChain());
  AddRoutes(*stranger);
  stranger->Start();
  std::atomic<int> verifyResult = -1;
  client = MakePatientClient(fmt::format("https://localhost:{}/", stranger->Port()));
  client->SetCertificateCheck([&](const PresentedChain& chain) {
    verifyResult = chain.verifyResult;
    return chain.verifyResult == X509_V_OK;
  });
  EXPECT_EQ(AwaitError(client->Send({.url = "/echo"})).Kind(), HttpErrorKind::Trust);
  EXPECT_NE(verifyResult, X509_V_OK);
  EXPECT_NE(verifyResult, -1);
}

TEST_F(Http, ARedirectToAnotherHostLosesTheIdentityAndTheAuthorizationAndNeverLeadsToPlainHttp) {
  client = MakePatientClient("https://maker.test/");
  RedirectMakerHosts(*client);
  ASSERT_TRUE(client->SetDefaultHeader("Authorization", "Bearer secret-token-4411"));
  ASSERT_TRUE(client->SetDefaultHeader("x-unique-id", "device-1"));
  EXPECT_EQ(Get(*client, "/to-same").body, kText);
  EXPECT_EQ(Get(*client, "/to-other").body, kText);

  const std::vector<SeenRequest> seen = server->Seen();
  ASSERT_EQ(seen.size(), 4u);
  for (int i : {0, 1, 2}) {
    EXPECT_EQ(seen[i].host, "maker.test") << i;
    EXPECT_EQ(seen[i].Header("Authorization"), "Bearer secret-token-4411") << i;
  }
  EXPECT_THAT(seen[3].host, testing::StartsWith("other.test"));
  // The identity goes to the first host alone, and so does a request's own Authorization.
  EXPECT_FALSE(seen[3].HasHeader("Authorization"));
  EXPECT_FALSE(seen[3].HasHeader("x-unique-id"));
  EXPECT_EQ(seen[2].Header("x-unique-id"), "device-1");

  client->RemoveDefaultHeader("Authorization");
  HttpRequest own{.url = "/to-other"};
  own.headers.Add("Authorization", "Bearer own-token-5512");
  EXPECT_EQ(Await(client->Send(std::move(own))).status, 200);
  ASSERT_EQ(server->Seen().size(), 6u);
  EXPECT_EQ(server->Seen()[4].Header("Authorization"), "Bearer own-token-5512");
  EXPECT_FALSE(server->Seen()[5].HasHeader("Authorization"));
  EXPECT_EQ(AwaitError(client->Send({.url = "/to-plain"})).Kind(), HttpErrorKind::Refused);

  // Nor do the defaults go to another host that a request names itself.
  EXPECT_EQ(Get(*client, fmt::format("https://other.test:{}/echo", server->Port())).body, kText);
  EXPECT_FALSE(server->Seen().back().HasHeader("x-unique-id"));
}

TEST_F(Http, UnsafeHeadersAreRefusedAndTheLogNeverShowsTheirValue) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  std::vector<std::string> logged;
  const ListenerId listener =
      OnLog().Subscribe([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
  ExpectError("Refused");
  const std::vector<std::string> values = {"a\r\nx-admin: 1 tok-cr", std::string("tok-nul\0tail", 12),
                                           "tok-lf\nx", "tok-cr\rx"};
  for (const std::string& value : values) {
    EXPECT_FALSE(client->SetDefaultHeader("x-session", value));
    HttpRequest request{.url = "/echo"};
    request.headers.Add("x-session", value);
    EXPECT_EQ(AwaitError(client->Send(std::move(request))).Kind(), HttpErrorKind::Refused);
  }
  EXPECT_FALSE(client->SetDefaultHeader("x-bad\r\nname", "tok-name"));
  OnLog().Unsubscribe(listener);

  EXPECT_FALSE(client->DefaultHeaders().Has("x-session"));
  EXPECT_TRUE(server->Seen().empty());
  ASSERT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("tok-"))) << line;
  }
  EXPECT_THAT(logged.front(), testing::HasSubstr("x-session"));
}

TEST_F(Http, TheConnectStepPicksTheAddressAndEndsWithTheRequest) {
  std::vector<std::string> asked;
  std::vector<CancellationToken> tokens;
  std::mutex lock;
  client = MakePatientClient(fmt::format("https://maker.test:{}/", server->Port()));
  client->SetConnectStep([&](std::string host, CancellationToken ended, ConnectAnswer answer) {
    const std::scoped_lock locked(lock);
    asked.push_back(host);
    tokens.push_back(ended);
    // Answered from another thread, as a lookup over HTTP would.
    if (host == "maker.test") std::thread([answer] { answer({"127.0.0.1"}); }).detach();
  });
  EXPECT_EQ(Get(*client, "/echo").body, kText);

  // A lookup that never answers ends with the client's time-out, and tells the step so.
  auto silent = MakeClient(fmt::format("https://other.test:{}/", server->Port()));
  silent->SetConnectStep([&](std::string host, CancellationToken ended, ConnectAnswer) {
    const std::scoped_lock locked(lock);
    asked.push_back(host);
    tokens.push_back(ended);
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(AwaitError(silent->Send({.url = "/echo"})).Kind(), HttpErrorKind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);

  const std::scoped_lock locked(lock);
  EXPECT_THAT(asked, testing::ElementsAre("maker.test", "other.test"));
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_TRUE(tokens[1].IsCancelled());
}

TEST_F(Http, APlainAddressSpeaksPlainHttp) {
  TestServer plain(nullptr);
  AddRoutes(plain);
  plain.Start();
  auto insecure = MakePatientClient(fmt::format("http://127.0.0.1:{}/", plain.Port()));
  EXPECT_EQ(Get(*insecure, "/gzip").body, kText);
}

// A proxy named in the environment that nothing answers: a request sent to it fails to connect.
class DeadProxy {
 public:
  DeadProxy(const char* noProxy) {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
      setenv(name, "http://127.0.0.1:9", 1);
    }
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
      if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
      unsetenv(name);
    }
    if (noProxy) setenv("no_proxy", noProxy, 1);
  }
  ~DeadProxy() {
    for (const char* name : kNames) unsetenv(name);
    for (const char* name : {"no_proxy", "NO_PROXY"}) unsetenv(name);
    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  static constexpr const char* kNames[] = {"https_proxy", "http_proxy", "all_proxy", "HTTPS_PROXY",
                                           "ALL_PROXY"};
  std::vector<std::pair<std::string, std::string>> kept;
};

// The peer's hosts are redirected to loopback, which curl's own reading of no_proxy never sees.
TEST_F(Http, AProxyInTheEnvironmentIsLeftOutForWhatGoesToLoopback) {
  client = MakePatientClient(fmt::format("https://localhost:{}/", server->Port()));
  for (const char* noProxy : {static_cast<const char*>(nullptr), "localhost,127.0.0.1"}) {
    SCOPED_TRACE(noProxy ? noProxy : "no no_proxy");
    const DeadProxy proxy(noProxy);
    EXPECT_EQ(Get(*client, "/echo").body, kText);  // localhost, by name

    auto redirected = MakePatientClient("https://maker.test/");
    RedirectMakerHosts(*redirected);
    EXPECT_EQ(Get(*redirected, "/echo").body, kText);

    auto stepped = MakePatientClient(fmt::format("https://maker.test:{}/", server->Port()));
    stepped->SetConnectStep(
        [](std::string, CancellationToken, ConnectAnswer answer) { answer({"127.0.0.1"}); });
    EXPECT_EQ(Get(*stepped, "/echo").body, kText);
  }

  // Another host still goes to the proxy, unless the list covers it: then it is looked up here, in vain,
  // which a resolver may end as a failed name or let run into the short time-out.
  {
    const DeadProxy proxy(nullptr);
    auto elsewhere = MakePatientClient("https://unlisted.test/");
    EXPECT_EQ(AwaitError(elsewhere->Send({.url = "/echo"})).Kind(), HttpErrorKind::Connect);
  }
  {
    const DeadProxy proxy("maker.test,unlisted.test");
    auto elsewhere = MakeClient("https://unlisted.test/");
    EXPECT_NE(AwaitError(elsewhere->Send({.url = "/echo"})).Kind(), HttpErrorKind::Connect);
  }
}

TEST(NoProxy, CoversLoopbackAlwaysAndOtherHostsAsTheListSays) {
  struct Case {
    const char* host;
    const char* noProxy;
    bool round;
  };
  const Case cases[] = {
      {"127.0.0.1", "", true},
      {"127.8.9.10", "", true},
      {"::1", "", true},
      {"[::1]", "", true},
      {"::ffff:127.0.0.1", "", true},
      {"localhost", "", true},
      {"Game.LOCALHOST.", "", true},
      {"maker.test", "", false},
      {"10.1.2.3", "", false},
      {"maker.test", "*", true},
      {"maker.test", "other.test, maker.test", true},
      {"api.maker.test", "maker.test", true},
      {"api.maker.test", ".maker.test", true},
      {"notmaker.test", "maker.test", false},
      {"maker.test.", "MAKER.test", true},
      {"10.1.2.3", "10.0.0.0/8", true},
      {"11.1.2.3", "10.0.0.0/8", false},
      {"10.1.2.3", "10.1.2.3", true},
      {"fd00::5", "fd00::/16", true},
      {"fd01::5", "fd00::/16", false},
      {"10.1.2.3", "10.0.0.0/99", false},
      {"10.1.2.3", "fd00::/16", false},
      {"maker.test", ",, ,", false},
  };
  for (const Case& one : cases) {
    EXPECT_EQ(net::GoesRoundProxy(one.host, one.noProxy), one.round) << one.host << " with " << one.noProxy;
  }
}

TEST(ConnectRedirect, ReadsTheSettingsForm) {
  const std::optional<ConnectRedirect> full = ParseConnectRedirect("maker.test:443:127.0.0.1:8443");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->host, "maker.test");
  EXPECT_EQ(full->port, 443);
  EXPECT_EQ(full->toHost, "127.0.0.1");
  EXPECT_EQ(full->toPort, 8443);
  const std::optional<ConnectRedirect> anyPort = ParseConnectRedirect("maker.test::[::1]:9000");
  ASSERT_TRUE(anyPort);
  EXPECT_EQ(anyPort->port, 0);
  EXPECT_EQ(anyPort->toHost, "::1");
  for (const char* bad : {"", "maker.test", "maker.test:443:x", ":1:a:2", "h:99999:a:1", "h:1:a:port"}) {
    EXPECT_FALSE(ParseConnectRedirect(bad)) << bad;
  }
}

}  // namespace
}  // namespace engine
