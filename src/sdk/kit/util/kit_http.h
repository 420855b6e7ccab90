// The one HTTP client of the kit's own transfers (file sync, uploads, log batches), which take absolute
// addresses and wait on their worker threads for the answer.
#pragma once

#include "engine/net/http.h"

namespace sdk {

engine::HttpClient& KitHttpClient();
// Blocks the calling thread, which must not be the main one, until the request has its answer or error.
engine::HttpOutcome SendAndWait(engine::HttpRequest request);

}  // namespace sdk
