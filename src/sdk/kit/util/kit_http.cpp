#include "sdk/kit/util/kit_http.h"

#include <future>

namespace sdk {

engine::HttpClient& KitHttpClient() {
  static engine::HttpClient client("https://localhost/");
  return client;
}

engine::HttpOutcome SendAndWait(engine::HttpRequest request) {
  auto done = std::make_shared<std::promise<engine::HttpOutcome>>();
  std::future<engine::HttpOutcome> outcome = done->get_future();
  KitHttpClient().SendFromAnyThread(
      std::move(request), [done](engine::HttpOutcome answer) { done->set_value(std::move(answer)); });
  return outcome.get();
}

}  // namespace sdk
