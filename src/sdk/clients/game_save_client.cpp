/*
 * Sends the game-save requests and sets the JSON rules that their records travel by. Methods with
 * a record or list to send go through CallWith; those with a few plain values go through Call,
 * with the values in the query and a path that ends in a question mark. The template argument
 * names the type that the reply is read into, and failures reach the caller through the returned
 * task. The manual device binding takes one more step, because its reply is a bare bool.
 */
#include "sdk/clients/game_save_client.h"

#include <string_view>

namespace sdk::duskmere {
namespace {

// Turns an optional number into query text and keeps "not given" apart from zero: 0 is converted
// like any other number, while an empty optional stays empty. The widening to int64_t picks the
// integer form of ConvertToString.
std::optional<std::string> Text(const std::optional<int>& value) {
  if (!value) return std::nullopt;
  return ServiceClient::ConvertToString(int64_t{*value});
}

}  // namespace

void GameSaveClient::UpdateJsonSerializerSettings(engine::JsonOptions& read,
                                                  engine::JsonWriteOptions& write) {
  // Replies may give integers as text, to match the digit strings that the next setting writes: an
  // int64_t of 5 goes out as "5" and has to be readable when it comes back that way.
  read.integersFromText = true;
  write.int64AsText = true;
  // AdScene::PlayerDied, for example, is written as 2, so the numbers in the enumerations are part
  // of the wire format and cannot be renumbered freely.
  write.enumsAsNumbers = true;
}

Task<BindDeviceOutput> GameSaveClient::TryAutoBindDeviceAsync(BindDeviceInput body,
                                                              engine::CancellationToken token) {
  return CallWith<BindDeviceOutput>({.method = "POST", .path = "/GameSave/TryAutoBindDevice"}, body, token);
}

Task<bool> GameSaveClient::TryManuallyBindDeviceAsync(BindDeviceInput body, engine::CancellationToken token) {
  // The call is not awaited here; its task is handed to ReadBool, which awaits it and rewrites one
  // kind of failure.
  return ReadBool(CallWith<bool>({.method = "POST", .path = "/GameSave/TryManuallyBindDevice"}, body, token));
}

// A bool reply has no null test of its own: the literal null or an empty body is a body that is not a bool.
Task<bool> GameSaveClient::ReadBool(Task<bool> sent) {
  // Filled in the handler and thrown after it, so that the new exception leaves the coroutine once
  // the old one has been dealt with.
  std::optional<tamsett::ApiException> unreadable;
  try {
    // The await has to stand inside the try: the failure surfaces when the task is awaited, not
    // when it is passed in.
    co_return co_await sent;
  } catch (const tamsett::ApiException& error) {
    // With a status other than 200 the service itself refused, so the exception goes on unchanged,
    // with any error body in its Result. A 401 passes through here as it came; a 200 with the body
    // null does not.
    if (error.StatusCode != 200) throw;
    // Built inside the handler because std::current_exception gives the caught exception only
    // there. The new one keeps the status and headers, has an empty response text and no Result,
    // and holds the first exception as its inner one.
    unreadable.emplace("Could not deserialize the response body stream as bool.", error.StatusCode,
                       std::string(), error.Headers, std::current_exception());
  }
  throw *unreadable;
}

Task<PlayerSaveStatusResult> GameSaveClient::FetchPlayerStatusV2Async(FetchGameSaveArgs body,
                                                                      engine::CancellationToken token) {
  return CallWith<PlayerSaveStatusResult>({.method = "POST", .path = "/GameSave/FetchPlayerStatusV2"}, body,
                                          token);
}

Task<PlayerSaveStatusResult> GameSaveClient::FetchPlayerStatusAsync(FetchGameSaveArgs body,
                                                                    engine::CancellationToken token) {
  return CallWith<PlayerSaveStatusResult>({.method = "POST", .path = "/GameSave/FetchPlayerStatus"}, body,
                                          token);
}

Task<PlatformGeneralNotifyCheckResult> GameSaveClient::CheckPlatformGeneralNotifyAsync(
    std::optional<std::string> id, engine::CancellationToken token) {
  return Call<PlatformGeneralNotifyCheckResult>(
      {.method = "POST", .path = "/GameSave/CheckPlatformGeneralNotify?", .query = {{"id", std::move(id)}}},
      token);
}

Task<PlatformGeneralNotifyCheckResult> GameSaveClient::ClaimPlatformGeneralNotifyAsync(
    std::optional<std::string> id, engine::CancellationToken token) {
  return Call<PlatformGeneralNotifyCheckResult>(
      {.method = "POST", .path = "/GameSave/ClaimPlatformGeneralNotify?", .query = {{"id", std::move(id)}}},
      token);
}

Task<std::vector<PlatformGeneralNotifyCheckResult>> GameSaveClient::ClaimPlatformGeneralNotifyBatchAsync(
    std::vector<std::string> body, engine::CancellationToken token) {
  // The ids travel as a JSON array in the body, unlike the single claim, which puts its one id in
  // the query. The OrderId of a result tells which notification it belongs to.
  return CallWith<std::vector<PlatformGeneralNotifyCheckResult>>(
      {.method = "POST", .path = "/GameSave/ClaimPlatformGeneralNotifyBatch"}, body, token);
}

Task<std::vector<PlatformGeneralNotifyCheckResult>>
GameSaveClient::CheckUnclaimedPlatformGeneralNotifiesAsync(std::optional<int> input,
                                                           engine::CancellationToken token) {
  return Call<std::vector<PlatformGeneralNotifyCheckResult>>(
      {.method = "POST",
       .path = "/GameSave/CheckUnclaimedPlatformGeneralNotifies?",
       .query = {{"input", Text(input)}}},
      token);
}

Task<PlayerSaveStatusResult> GameSaveClient::PurchaseIapItemAsync(std::optional<int> id,
                                                                  std::optional<int> count,
                                                                  std::optional<std::string> purchaseId,
                                                                  engine::CancellationToken token) {
  // All three values go in the query and there is no body: id 7 and count 2 become the texts "7"
  // and "2". No purchase id is made up here, so a caller that wants to repeat a purchase has to
  // keep the id and pass it again.
  return Call<PlayerSaveStatusResult>(
      {.method = "POST",
       .path = "/GameSave/PurchaseIapItem?",
       .query = {{"id", Text(id)}, {"count", Text(count)}, {"purchaseId", std::move(purchaseId)}}},
      token);
}

Task<GameEndResult> GameSaveClient::GameEndAsync(GameEndInfo body, engine::CancellationToken token) {
  return CallWith<GameEndResult>({.method = "POST", .path = "/GameSave/GameEnd"}, body, token);
}

Task<AdResult> GameSaveClient::RequireAdAsync(AdRequest body, engine::CancellationToken token) {
  return CallWith<AdResult>({.method = "POST", .path = "/GameSave/RequireAd"}, body, token);
}

Task<DebugFunctionData> GameSaveClient::DebugFunction1Async(DebugFunctionData body,
                                                            engine::CancellationToken token) {
  return CallWith<DebugFunctionData>({.method = "POST", .path = "/GameSave/DebugFunction1"}, body, token);
}

Task<DebugFunctionData> GameSaveClient::DebugFunction2Async(DebugFunctionData body,
                                                            engine::CancellationToken token) {
  return CallWith<DebugFunctionData>({.method = "POST", .path = "/GameSave/DebugFunction2"}, body, token);
}

}  // namespace sdk::duskmere
