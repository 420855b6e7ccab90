#include "sdk/accounts/login_result.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"

namespace sdk::accounts {

ENGINE_DESCRIBE(GatewayException) {
  type.Field("ok", &GatewayException::Ok);
  type.Field("errorCode", &GatewayException::ErrorCode);
  type.Field("message", &GatewayException::Message);
}

GatewayException GatewayException::FromJson(const std::string&) { engine::Unwritten("gateway errors"); }
bool GatewayException::TryParse(const std::string&, std::optional<GatewayException>&) {
  engine::Unwritten("gateway errors");
}
std::string LoginErrorCodeExtension::Localize(LoginErrorCode) { engine::Unwritten("login texts"); }
LoginErrorCode ToLoginErrorCode(int) { engine::Unwritten("login codes"); }

}  // namespace sdk::accounts
