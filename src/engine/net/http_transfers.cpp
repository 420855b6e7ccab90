// Every transfer runs on libcurl's multi interface, driven by the thread that waits for it: the main thread
// takes its connections up where it takes up posts at a frame's start, and sleeps on them between frames
// (the frame limiter's wait), so that a reply is read, and its continuation run, with no hand-off between
// threads; what a reply makes is there before the frame's start hooks. A request sent from a frame starts at
// once, on the main thread. A worker drives the transfers only while the main thread does not come by (a
// long frame, a blocking wait, the program's end) and leaves them as soon as it does. Whichever drives holds
// the driving lock; other threads hand over requests and answers of connect steps through a locked inbox and
// an event that wakes the driver. A request is read and its header lines made on the thread that sends it.
#include <curl/curl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/strings.h"
#include "engine/net/http.h"
#include "engine/net/http_internal.h"

namespace engine::net {

std::atomic<int> transfersInFlight = 0;
std::atomic<uint64_t> workerWakeUps = 0;

namespace {

// The longest that a driver waits on its connections in one go; tokens and deadlines are looked at as often
// while anything runs.
constexpr auto kLongestPoll = std::chrono::milliseconds(20);
constexpr auto kWatchEvery = std::chrono::milliseconds(10);
// How long the main thread may stay away before the worker takes the transfers over: a few frames.
constexpr auto kMainThreadGrace = std::chrono::milliseconds(50);
constexpr int kMostEvents = 64;
// How often frames at most look at the connections, when frames start more often: a look is a system call,
// which would cost a quick frame (a menu's takes some 10 µs) a tenth of its time, while a reply that waits
// for the next look waits a tenth of a millisecond at most.
constexpr auto kShortestLook = std::chrono::microseconds(100);
constexpr long kMostRedirects = 20;

size_t TakeHeader(char* data, size_t size, size_t count, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  const std::string_view line(data, size * count);
  transfer.lastData = SteadyClock::now();
  if (line.starts_with("HTTP/")) {
    // Each response of a redirect or an interim 100 starts afresh.
    transfer.response.headers = {};
    transfer.headersIn = false;
  } else if (TrimBlanks(line).empty()) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool followed = status >= 300 && status < 400 && transfer.response.headers.Has("Location");
    if (status >= 200 && !followed) transfer.headersIn = true;
  } else if (const size_t colon = line.find(':'); colon != line.npos) {
    transfer.response.headers.Add(WellKnownSpelling(TrimBlanks(line.substr(0, colon))),
                                  std::string(TrimBlanks(line.substr(colon + 1))));
  }
  return size * count;
}

size_t TakeBody(char* data, size_t size, size_t count, void* argument) {
  Transfer& transfer = *static_cast<Transfer*>(argument);
  transfer.lastData = SteadyClock::now();
  transfer.headersIn = true;
  const size_t length = size * count;
  if (length > transfer.values->mostBodyBytes -
                   std::min(transfer.response.body.size(), transfer.values->mostBodyBytes)) {
    // Anything but the length taken stops curl.
    transfer.bodyTooLarge = true;
    return 0;
  }
  transfer.response.body.append(data, length);
  return length;
}

HttpErrorKind KindOf(CURLcode code, const Transfer& transfer) {
  if (transfer.refusedByCheck) return HttpErrorKind::Trust;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::Name;
    case CURLE_COULDNT_CONNECT: return HttpErrorKind::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ISSUER_ERROR: return HttpErrorKind::Trust;
    // Addresses are read before curl sees them, so an unsupported protocol is what the server spoke.
    case CURLE_URL_MALFORMAT:
    case CURLE_BAD_FUNCTION_ARGUMENT: return HttpErrorKind::Refused;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorKind::Cancelled;
    default: return HttpErrorKind::Transfer;
  }
}

void MakeHeaderLines(Transfer& transfer);
curl_slist* ConnectToList(const Transfer& transfer, const std::pair<std::string, int>& to);

// Set while this thread drives: a request sent meanwhile (by a connect step) waits in the inbox.
thread_local bool insideTurn = false;

class Driver final : public MainThreadSource {
 public:
  static Driver& Get() {
    static Driver driver;
    return driver;
  }

  // A request sent from a frame starts at once, on the main thread; others wake whoever drives.
  void Add(std::unique_ptr<Transfer> transfer) {
    {
      const std::scoped_lock locked(inbox->lock);
      transfer->id = ++inbox->lastId;
    }
    if (IsMainThread() && !insideTurn) {
      NoteMainThread();
      if (std::unique_lock turn(driving, std::try_to_lock); turn) {
        insideTurn = true;
        Begin(std::move(transfer));
        Act(CURL_SOCKET_TIMEOUT, 0);
        insideTurn = false;
        CallWorkerIfIdle();
        return;
      }
    }
    {
      const std::scoped_lock locked(inbox->lock);
      inbox->arriving.push_back(std::move(transfer));
    }
    inbox->Wake();
    CallWorkerIfIdle();
  }

  // On the sending thread: reads the address against the base, checks the headers and makes their lines, and
  // where no connect step has to be asked, the list of where to connect. A request that cannot be sent is
  // still ended by the driver, which answers every request.
  static void Prepare(Transfer& transfer) {
    const ClientValues& values = *transfer.values;
    const UrlParts* base = values.base ? &*values.base : nullptr;
    const std::optional<UrlParts> target = base || values.baseAddress.empty()
                                               ? values.resolved->Resolve(base, transfer.request.url)
                                               : std::nullopt;
    if (!target) {
      transfer.refusal = "the address does not parse";
      return;
    }
    transfer.target = transfer.origin = *target;
    for (const HttpHeaders::Entry& header : transfer.request.headers.Entries()) {
      if (!IsSafeHeader(header.name, header.value)) {
        LogError("{}Refused to send the header \"{}\": it holds a line break or a NUL", kLogTag,
                 IsSafeHeader(header.name, "") ? header.name : "(unprintable)");
        transfer.refusal = "a header holds a line break or a NUL";
        return;
      }
    }
    MakeHeaderLines(transfer);
    const std::pair<std::string, int> to = ConnectTarget(transfer);
    if (!values.connectStep || IsIpLiteral(to.first)) {
      transfer.connectTo = ConnectToList(transfer, to);
      transfer.connectToMade = true;
    }
  }

  // An answer may come from any thread at any time, even as the program ends: it holds the inbox, which
  // outlives the driver.
  ConnectAnswer AnswerFor(uint64_t id) {
    return [inbox = inbox, id](std::vector<std::string> addresses) {
      {
        const std::scoped_lock locked(inbox->lock);
        inbox->answers.emplace_back(id, std::move(addresses));
      }
      inbox->Wake();
    };
  }

  // The main thread, at a frame's start: what its connections have for it now.
  int TakeUp() override {
    if (transfersInFlight.load() == 0) return 0;
    const SteadyClock::time_point now = SteadyClock::now();
    NoteMainThread(now);
    std::unique_lock turn(driving, std::try_to_lock);
    if (!turn) {
      inbox->Wake();  // The worker drives, and lets go as it sees the main thread back.
      return 0;
    }
    // Frames run back to back, as a headless game's do, look at the connections less often than they start.
    if (completed.empty() && now - lastLook < kShortestLook) return 0;
    Turn(now);
    return Deliver(turn);
  }

  // The main thread, between frames: sleeps on its connections.
  int SleepUntil(SteadyClock::time_point until) override {
    NoteMainThread();
    std::unique_lock turn(driving, std::try_to_lock);
    if (!turn) {
      inbox->Wake();
      turn.lock();
    }
    Turn(std::min(until, SteadyClock::now() + kLongestPoll));
    return Deliver(turn);
  }

  void Wake() override { inbox->Wake(); }

 private:
  // What other threads hand to the driver, under its lock, and the event that wakes the driver.
  struct Inbox {
    void Wake() { event.Wake(); }

    std::mutex lock;
    std::vector<std::unique_ptr<Transfer>> arriving;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> answers;
    uint64_t lastId = 0;
    WakeEvent event;
  };

  // A transfer that has ended, and what it ended with, until it is answered.
  struct Ended {
    std::unique_ptr<Transfer> transfer;
    HttpOutcome outcome;
  };

  Driver() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, OnSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, OnTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    epoll_event woken{.events = EPOLLIN, .data = {.fd = inbox->event.Fd()}};
    epoll_ctl(sockets, EPOLL_CTL_ADD, inbox->event.Fd(), &woken);
    SetMainThreadSource(this);
    worker = std::thread([this] { RunWorker(); });
  }

  // The program is ending: transfers still running are dropped without an answer, since nobody is left
  // to take one.
  ~Driver() {
    SetMainThreadSource(nullptr);
    {
      const std::scoped_lock locked(workerLock);
      stopping = true;
      calling.notify_all();
    }
    inbox->Wake();
    worker.join();
    const std::scoped_lock turn(driving);
    for (auto& [id, transfer] : running) {
      if (transfer->easy) curl_multi_remove_handle(multi, transfer->easy);
    }
    running.clear();
    for (Ended& ended : completed) {
      if (ended.transfer->easy) curl_multi_remove_handle(multi, ended.transfer->easy);
    }
    completed.clear();
    for (CURL* easy : spareEasy) curl_easy_cleanup(easy);
    {
      const std::scoped_lock locked(inbox->lock);
      inbox->arriving.clear();
    }
    curl_multi_cleanup(multi);
  }

  void NoteMainThread(SteadyClock::time_point now = SteadyClock::now()) {
    mainThreadSeen.store(now.time_since_epoch().count());
  }
  bool MainThreadAround() const {
    const SteadyClock::time_point seen{SteadyClock::duration(mainThreadSeen.load())};
    return SteadyClock::now() - seen < kMainThreadGrace;
  }

  // The worker sleeps while nothing runs, or while the main thread comes by; it looks again a few frames
  // later, so that a main thread that stops coming leaves nothing stuck.
  void CallWorkerIfIdle() {
    if (!workerIdle.load()) return;
    const std::scoped_lock locked(workerLock);
    calling.notify_one();
  }

  void RunWorker() {
    std::unique_lock idle(workerLock);
    while (!stopping) {
      workerIdle = true;
      calling.wait(idle, [&] { return stopping || transfersInFlight.load() > 0; });
      workerIdle = false;
      if (stopping) break;
      if (MainThreadAround()) {
        calling.wait_for(idle, kMainThreadGrace, [&] { return stopping.load(); });
        continue;
      }
      idle.unlock();
      const bool drove = DriveAlone();
      idle.lock();
      // The main thread holds the transfers, though it has not come by for a while: a long wait of its own.
      if (!drove) calling.wait_for(idle, kLongestPoll, [&] { return stopping.load(); });
    }
  }

  bool DriveAlone() {
    std::unique_lock turn(driving, std::try_to_lock);
    if (!turn) return false;
    while (!stopping && transfersInFlight.load() > 0 && !MainThreadAround()) {
      Turn(SteadyClock::now() + kLongestPoll);
      Deliver(turn);
    }
    return true;
  }

  // Under the driving lock: waits on the connections until `until` at the latest, or until something is
  // ready, and carries on every transfer that has something to do.
  void Turn(SteadyClock::time_point until) {
    insideTurn = true;
    TakeArrivals();
    SteadyClock::time_point wakeAt = until;
    if (timerDue) wakeAt = std::min(wakeAt, *timerDue);
    if (!running.empty()) wakeAt = std::min(wakeAt, lastWatch + kWatchEvery);
    if (!completed.empty()) wakeAt = SteadyClock::now();  // To be answered without waiting.
    std::array<epoll_event, kMostEvents> events;
    const int ready = WaitOnSockets(events, wakeAt);
    lastLook = SteadyClock::now();
    bool socketsReady = false;
    for (int i = 0; i < ready; ++i) {
      const int fd = events[i].data.fd;
      if (fd == inbox->event.Fd()) {
        inbox->event.Drain();
        continue;
      }
      socketsReady = true;
      const uint32_t what = events[i].events;
      Act(fd, ((what & (EPOLLIN | EPOLLHUP)) ? CURL_CSELECT_IN : 0) |
                  ((what & EPOLLOUT) ? CURL_CSELECT_OUT : 0) | ((what & EPOLLERR) ? CURL_CSELECT_ERR : 0));
    }
    TakeArrivals();
    // A transfer that has just been added or moved on by a redirect asks for its timer at once.
    bool timed = false;
    for (int round = 0; round < 4 && timerDue && SteadyClock::now() >= *timerDue; ++round) {
      timerDue.reset();
      Act(CURL_SOCKET_TIMEOUT, 0);
      Collect();
      timed = true;
    }
    if (socketsReady || timed) workerWakeUps.fetch_add(1, std::memory_order_relaxed);
    Collect();
    if (const SteadyClock::time_point now = SteadyClock::now(); now - lastWatch >= kWatchEvery) {
      if (!running.empty()) Watch();
      lastWatch = now;
    }
    insideTurn = false;
  }

  int WaitOnSockets(std::array<epoll_event, kMostEvents>& events, SteadyClock::time_point until) {
    const auto left = std::max(until - SteadyClock::now(), SteadyClock::duration::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec wait{.tv_sec = static_cast<time_t>(seconds.count()),
                        .tv_nsec = static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    const int ready = epoll_pwait2(sockets, events.data(), kMostEvents, &wait, nullptr);
    if (ready >= 0 || errno != ENOSYS) return std::max(ready, 0);
    // Kernels before 5.11 wait in whole milliseconds, rounded up so as never to spin.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return std::max(epoll_wait(sockets, events.data(), kMostEvents, static_cast<int>(milliseconds)), 0);
  }

  void Act(curl_socket_t socket, int what) {
    int active = 0;
    curl_multi_socket_action(multi, socket, what, &active);
  }

  static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void* known) {
    Driver& driver = *static_cast<Driver*>(self);
    if (what == CURL_POLL_REMOVE) {
      epoll_ctl(driver.sockets, EPOLL_CTL_DEL, socket, nullptr);
      return 0;
    }
    epoll_event watched{
        .events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u),
        .data = {.fd = socket}};
    // A socket that curl closed without a word has left the set; its number may come back.
    if (epoll_ctl(driver.sockets, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &watched) != 0) {
      epoll_ctl(driver.sockets, errno == ENOENT ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, socket, &watched);
    }
    if (!known) curl_multi_assign(driver.multi, socket, &driver);
    return 0;
  }

  static int OnTimer(CURLM*, long milliseconds, void* self) {
    Driver& driver = *static_cast<Driver*>(self);
    if (milliseconds < 0) {
      driver.timerDue.reset();
    } else {
      driver.timerDue = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    }
    return 0;
  }

  // Answers what has ended, with the driving lock let go, so that an answer may send again at once; the
  // handles are made ready for the next request after.
  int Deliver(std::unique_lock<std::mutex>& turn) {
    if (completed.empty()) return 0;
    std::vector<Ended> ended = std::exchange(completed, {});
    turn.unlock();
    for (Ended& one : ended) {
      --transfersInFlight;
      if (!one.transfer->done) continue;
      try {
        one.transfer->done(std::move(one.outcome));
      } catch (const std::exception& error) {
        LogError("{}A request's completion failed: {}", kLogTag, error.what());
      }
    }
    // An answer may have kept the main thread long enough for the worker to step in: it is told to let go.
    if (!turn.try_lock()) {
      if (IsMainThread()) {
        NoteMainThread();
        inbox->Wake();
      }
      turn.lock();
    }
    for (Ended& one : ended) {
      if (!one.transfer->easy) continue;
      curl_multi_remove_handle(multi, one.transfer->easy);
      KeepEasy(std::exchange(one.transfer->easy, nullptr));
    }
    return static_cast<int>(ended.size());
  }

  void TakeArrivals() {
    std::vector<std::unique_ptr<Transfer>> taken;
    std::vector<std::pair<uint64_t, std::vector<std::string>>> answered;
    {
      const std::scoped_lock locked(inbox->lock);
      if (inbox->arriving.empty() && inbox->answers.empty()) return;
      taken = std::exchange(inbox->arriving, {});
      answered = std::exchange(inbox->answers, {});
    }
    for (std::unique_ptr<Transfer>& transfer : taken) Begin(std::move(transfer));
    for (auto& [id, addresses] : answered) {
      const auto found = running.find(id);
      if (found == running.end() || !found->second->resolving) continue;
      found->second->resolving = false;
      found->second->addresses = std::move(addresses);
      Start(*found->second);
    }
  }

  void Begin(std::unique_ptr<Transfer> owned) {
    Transfer& transfer = *owned;
    transfer.started = transfer.lastData = SteadyClock::now();
    running.emplace(transfer.id, std::move(owned));
    if (transfer.refusal) return Fail(transfer, HttpErrorKind::Refused, *transfer.refusal);
    Route(transfer);
  }

  // Asks the connect step for the address of the target, or starts at once.
  void Route(Transfer& transfer) {
    const auto [host, port] = ConnectTarget(transfer);
    if (transfer.values->connectStep && !IsIpLiteral(host)) {
      transfer.resolving = true;
      try {
        transfer.values->connectStep(host, transfer.ended.Token(), AnswerFor(transfer.id));
      } catch (const std::exception& error) {
        LogWarning("{}The connect step for {} failed ({}); the system resolves it", kLogTag, host,
                   error.what());
        transfer.resolving = false;
      }
      if (transfer.resolving) return;
    }
    Start(transfer);
  }

  // The client's own redirects first, then the program's.
  static std::pair<std::string, int> ConnectTarget(const Transfer& transfer) {
    for (const auto* redirects : {&transfer.values->redirects, &transfer.process->redirects}) {
      for (const ConnectRedirect& redirect : *redirects) {
        if (SameHost(redirect.host, transfer.target.host) &&
            (redirect.port == 0 || redirect.port == transfer.target.port)) {
          return {redirect.toHost.empty() ? transfer.target.host : redirect.toHost,
                  redirect.toPort == 0 ? transfer.target.port : redirect.toPort};
        }
      }
    }
    return {transfer.target.host, transfer.target.port};
  }

  void Start(Transfer& transfer);

  void Collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (!transfer) continue;
      const CURLcode code = message->data.result;
      if (code == CURLE_OK) {
        if (!FollowRedirect(*transfer)) Succeed(*transfer);
      } else if (!SendAgainOnFreshConnection(*transfer, code)) {
        const HttpErrorKind kind = KindOf(code, *transfer);
        std::string text = transfer->errorText[0] ? transfer->errorText.data() : curl_easy_strerror(code);
        if (transfer->checkFailure) text = "the certificate check failed: " + *transfer->checkFailure;
        if (transfer->bodyTooLarge)
          text =
              fmt::format("the body of the reply is larger than {} bytes", transfer->values->mostBodyBytes);
        Fail(*transfer, kind, text);
      }
    }
  }

  // Followed here rather than by curl, so that each hop is a request of its own: the defaults go only to the
  // client's own host, and a request's own Authorization only to the host that it was sent to.
  bool FollowRedirect(Transfer& transfer) {
    constexpr std::array kRedirects = {301, 302, 303, 307, 308};
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string* location = transfer.response.headers.Find("Location");
    if (!location || std::ranges::find(kRedirects, status) == kRedirects.end()) return false;
    if (++transfer.redirectsFollowed > kMostRedirects) {
      Fail(transfer, HttpErrorKind::Transfer, "too many redirects");
      return true;
    }
    const std::optional<UrlParts> next = ResolveUrl(&transfer.target, *location);
    if (!next || (transfer.target.scheme == "https" && next->scheme != "https")) {
      // Never from https down to plain http, where the headers would travel in clear.
      Fail(transfer, HttpErrorKind::Refused, "the redirect leads nowhere that may be followed");
      return true;
    }
    if (!SameHost(next->host, transfer.origin.host) || next->port != transfer.origin.port) {
      transfer.request.headers.Remove("Authorization");
    }
    // As browsers do: a POST that is moved or seen other becomes a GET without its body.
    const bool keepsMethod = status == 307 || status == 308;
    if (!keepsMethod && transfer.request.method != "HEAD" &&
        (transfer.request.method == "POST" || status == 303)) {
      transfer.request.method = "GET";
      transfer.request.body.clear();
      transfer.request.headers.Remove("Content-Type");
      transfer.request.headers.Remove("Content-Encoding");
    }
    transfer.target = *next;
    MakeHeaderLines(transfer);
    SendAgain(transfer);
    return true;
  }

  // A server closes the connections that lie idle past its keep-alive time, and its farewell on each makes it
  // look open to curl, which then sends on it, and on the next kept one, until it gives up. A request that
  // went over kept connections alone and got nothing back goes once more, on a connection made for it.
  bool SendAgainOnFreshConnection(Transfer& transfer, CURLcode code) {
    if (code != CURLE_SEND_ERROR || transfer.headersIn || transfer.freshConnection) return false;
    long made = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_NUM_CONNECTS, &made);
    if (made != 0) return false;
    transfer.freshConnection = true;
    SendAgain(transfer);
    return true;
  }

  // From the start, to its target as it now stands.
  void SendAgain(Transfer& transfer) {
    curl_multi_remove_handle(multi, transfer.easy);
    KeepEasy(std::exchange(transfer.easy, nullptr));
    curl_slist_free_all(std::exchange(transfer.connectTo, nullptr));
    transfer.connectToMade = false;
    transfer.response = {};
    transfer.headersIn = false;
    transfer.addresses.clear();
    transfer.errorText[0] = '\0';
    Route(transfer);
  }

  // Deadlines and tokens, which curl knows nothing of.
  void Watch() {
    const SteadyClock::time_point now = SteadyClock::now();
    std::vector<std::pair<Transfer*, HttpErrorKind>> ending;
    std::set<Transfer*> overdue;
    for (auto& [id, transfer] : running) {
      const bool tokenCounts = !(transfer->headersIn && transfer->request.cancelOnlyBeforeHeaders);
      if (tokenCounts && transfer->request.cancel.IsCancelled()) {
        ending.emplace_back(transfer.get(), HttpErrorKind::Cancelled);
      } else if (now - (transfer->headersIn ? transfer->lastData : transfer->started) >=
                 transfer->values->timeout) {
        ending.emplace_back(transfer.get(), HttpErrorKind::Timeout);
      } else if (now - transfer->started >= transfer->values->deadline) {
        overdue.insert(transfer.get());
        ending.emplace_back(transfer.get(), HttpErrorKind::Timeout);
      }
    }
    for (auto [transfer, kind] : ending) {
      // curl is still at it: stopped now, since its handle is tidied up only after the answer.
      if (transfer->easy) curl_multi_remove_handle(multi, transfer->easy);
      Fail(*transfer, kind,
           kind == HttpErrorKind::Cancelled ? "the request was cancelled"
           : overdue.contains(transfer)     ? "the exchange took longer than its deadline"
           : transfer->headersIn            ? "the body sent nothing for the time-out"
                                            : "no answer within the time-out");
    }
  }

  void Succeed(Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    HttpResponse response = std::move(transfer.response);
    response.status = static_cast<int>(status);
    response.url = effective ? effective : TextOf(transfer.target);
    // curl has decoded the body, so its encoding and encoded length no longer describe it.
    if (response.headers.Has("Content-Encoding")) {
      response.headers.Remove("Content-Encoding");
      response.headers.Remove("Content-Length");
    }
    Finish(transfer, {.response = std::move(response)});
  }

  void Fail(Transfer& transfer, HttpErrorKind kind, const std::string& message) {
    std::optional<HttpResponse> partial;
    if (transfer.headersIn && transfer.easy) {
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      partial.emplace();
      partial->status = static_cast<int>(status);
      partial->headers = transfer.response.headers;
      partial->url = TextOf(transfer.target);
    }
    Finish(transfer, {.error = HttpError(kind, message, std::move(partial))});
  }

  // Kept until the driver answers it, outside its lock.
  void Finish(Transfer& transfer, HttpOutcome outcome) {
    const auto found = running.find(transfer.id);
    std::unique_ptr<Transfer> owned = std::move(found->second);
    running.erase(found);
    owned->ended.Cancel();
    completed.push_back({std::move(owned), std::move(outcome)});
  }

  // A handle of an ended transfer serves the next, with what every request sets alike still set: making one
  // anew, or setting it all again, costs more than the request's own work.
  CURL* TakeEasy() {
    if (spareEasy.empty()) return curl_easy_init();
    CURL* easy = spareEasy.back();
    spareEasy.pop_back();
    return easy;
  }
  void KeepEasy(CURL* easy) {
    constexpr size_t kMostSpare = 16;
    if (spareEasy.size() >= kMostSpare) return curl_easy_cleanup(easy);
    // A share still named by a handle cannot be freed with its client, so a kept handle lets go of it.
    curl_easy_setopt(easy, CURLOPT_SHARE, nullptr);
    // What the request set of its own goes back to how a new handle has it: the method, the body, the lines
    // and the pointers into the ended transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);  // After the body, which makes it a POST.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXY, nullptr);
    curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, nullptr);
    spareEasy.push_back(easy);
  }

  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  std::atomic<int64_t> mainThreadSeen = 0;  // When the main thread last came by to drive, in ticks.

  // Under the driving lock.
  std::mutex driving;
  CURLM* multi = nullptr;
  int sockets = epoll_create1(EPOLL_CLOEXEC);  // Never closed, as the inbox's event is not.
  std::optional<SteadyClock::time_point> timerDue;
  SteadyClock::time_point lastWatch;
  SteadyClock::time_point lastLook;
  std::map<uint64_t, std::unique_ptr<Transfer>> running;
  std::vector<Ended> completed;
  std::vector<CURL*> spareEasy;

  std::mutex workerLock;
  std::condition_variable calling;
  std::atomic<bool> workerIdle = false;
  std::atomic<bool> stopping = false;
  std::thread worker;
};

// The request's own lines, and then the defaults, shared as they were made, unless the request replaces one
// of them. curl adds headers of its own unless told not to: an empty "Expect:", "Accept:" and
// "Content-Type:" remove them.
void MakeHeaderLines(Transfer& transfer) {
  HeaderLines& made = transfer.headerLines;
  made.Clear();
  // The defaults carry who the player is; they go to the client's own host alone.
  const std::optional<UrlParts>& base = transfer.values->base;
  const bool ownHost = base && SameHost(base->host, transfer.target.host);
  const DefaultLines* defaults = ownHost ? transfer.values->lines.get() : nullptr;
  const HttpHeaders& own = transfer.request.headers;
  const auto hasOwn = [&](std::string_view name) {
    return std::ranges::any_of(own.Entries(),
                               [&](const auto& header) { return SameAscii(header.name, name); });
  };
  const bool replacesDefault =
      defaults && std::ranges::any_of(defaults->merged, [&](const auto& line) { return hasOwn(line.first); });
  HeaderLineList lines;
  lines.reserve(own.Entries().size() + (replacesDefault ? defaults->merged.size() : 0) + 3);
  if (replacesDefault) {
    for (const auto& line : defaults->merged) {
      if (!hasOwn(line.first)) lines.push_back(line);
    }
  }
  for (const HttpHeaders::Entry& header : own.Entries()) AddJoined(lines, header);
  const auto has = [&](std::string_view name) {
    const auto named = [&](const auto& line) { return SameAscii(line.first, name); };
    return std::ranges::any_of(lines, named) ||
           (defaults && !replacesDefault && std::ranges::any_of(defaults->merged, named));
  };
  if (!has("Expect")) lines.emplace_back("Expect", "");
  // curl would send "Accept: */*" of its own; a request without one sends none.
  if (!has("Accept")) lines.emplace_back("Accept", "");
  const bool hasBody = !transfer.request.body.empty() || transfer.request.method == "POST";
  if (hasBody && !has("Content-Type")) lines.emplace_back("Content-Type", "");
  for (const auto& [name, value] : lines) {
    curl_slist* appended = curl_slist_append(made.last, HeaderLine(name, value).c_str());
    if (!appended) continue;
    made.last = made.last ? made.last->next : appended;
    if (!made.own) made.own = made.last;
  }
  if (defaults && !replacesDefault && defaults->list) {
    made.shared = transfer.values->lines;
    if (made.last) made.last->next = made.shared->list;
  }
}

// Where the connection for the target really goes: a redirect of the settings, an address that the connect
// step found, or both. curl matches the host as written and without its trailing dot, so both spellings go
// in.
curl_slist* ConnectToList(const Transfer& transfer, const std::pair<std::string, int>& to) {
  const UrlParts& target = transfer.target;
  if (transfer.addresses.empty() && to == std::pair(target.host, target.port)) return nullptr;
  const std::string address = Bracketed(transfer.addresses.empty() ? to.first : transfer.addresses.front());
  curl_slist* list = nullptr;
  std::string bare = target.host;
  if (bare.ends_with('.')) bare.pop_back();
  for (const std::string& spelling : {target.host, bare}) {
    const std::string line = fmt::format("{}:{}:{}:{}", spelling, target.port, address, to.second);
    list = curl_slist_append(list, line.c_str());
  }
  return list;
}

void Driver::Start(Transfer& transfer) {
  const bool configured = !spareEasy.empty();
  CURL* easy = transfer.easy = TakeEasy();
  HttpClient::Settings& settings = *transfer.settings;
  if (settings.share && settings.shareCheckVersion < transfer.process->checkVersion) {
    // A connection that an older check let through is not kept: the pool starts afresh.
    settings.retiredShares.push_back(std::exchange(settings.share, nullptr));
  }
  if (!settings.share) {
    settings.shareCheckVersion = transfer.process->checkVersion;
    settings.share = curl_share_init();
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(settings.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  curl_easy_setopt(easy, CURLOPT_SHARE, settings.share);
  if (!configured) {
    // What every request asks alike, set once in the life of a handle.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl reads no roots of its own: the client's store, read once, is handed to each connection.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, SetUpTls);
  }
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_CURLU, transfer.target.parsed.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.values->timeout.count()));
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, transfer.freshConnection ? 1L : 0L);

  const std::string& method = transfer.request.method;
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // An empty PUT still says its length, or a server waits for a body that never comes.
    if (method == "POST" || method == "PUT" || !transfer.request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(transfer.request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.request.body.data());
    }
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerLines.Head());
  if (!transfer.connectToMade) {
    transfer.connectTo = ConnectToList(transfer, ConnectTarget(transfer));
    transfer.connectToMade = true;
  }
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer.connectTo);
  // curl reads the proxy and no_proxy from the environment, but matches no_proxy against the address's host
  // alone: a host that a redirect or the connect step sends to loopback would go to the proxy. Where the
  // connection really goes decides.
  const char* noProxy = std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY");
  const std::string destination =
      transfer.addresses.empty() ? ConnectTarget(transfer).first : transfer.addresses.front();
  curl_easy_setopt(easy, CURLOPT_NOPROXY,
                   GoesRoundProxy(destination, noProxy ? noProxy : "") ? "*" : nullptr);
  if (transfer.values->proxy) {
    // The client's own proxy is meant for every host it reaches, the environment's exceptions aside.
    curl_easy_setopt(easy, CURLOPT_PROXY, transfer.values->proxy->c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
  }

  curl_multi_add_handle(multi, easy);
}

}  // namespace

void WakeEvent::Wake() {
  if (!woken.exchange(true)) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
  }
}

// Read before wake-ups may write again: were the flag cleared first, a wake-up in between would write, be
// read here with the others, and leave the flag set over an empty event, so that no later one wrote it.
void WakeEvent::Drain(const std::function<void()>& meanwhile) {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
  if (meanwhile) meanwhile();
  woken.store(false);
}

void StartTransfer(std::unique_ptr<Transfer> transfer) {
  Driver::Prepare(*transfer);
  Driver::Get().Add(std::move(transfer));
}

}  // namespace engine::net
