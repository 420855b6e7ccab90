#include "sdk/clients/time_client.h"

#include "engine/reflect/type.h"

namespace sdk {

ENGINE_DESCRIBE(UtcNowResponse) { type.Field("time", &UtcNowResponse::Time); }

Task<UtcNowResponse> TimeClient::UtcNowAsync(engine::CancellationToken cancellationToken) {
  return Call<UtcNowResponse>({.method = "GET", .path = "/Time/UtcNow"}, cancellationToken);
}

}  // namespace sdk
