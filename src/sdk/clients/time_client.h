// The server-time service: one endpoint, the server's current time. The service core reads Time as a
// decimal count of milliseconds since the Unix epoch.
#pragma once

#include "sdk/clients/service_client.h"

namespace sdk {

struct UtcNowResponse {
  ENGINE_RECORD(UtcNowResponse)

  std::optional<std::string> Time;
};

class TimeClient final : public ServiceClient {
 public:
  TimeClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  // Without a token the call is never cancelled.
  Task<UtcNowResponse> UtcNowAsync(engine::CancellationToken cancellationToken = {});
};

}  // namespace sdk
