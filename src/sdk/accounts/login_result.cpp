#include "sdk/accounts/login_result.h"

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/accounts/localization.h"

namespace sdk::accounts {

ENGINE_DESCRIBE(GatewayException) {
  type.Field("ok", &GatewayException::Ok);
  type.Field("errorCode", &GatewayException::ErrorCode);
  type.Field("message", &GatewayException::Message);
}

GatewayException GatewayException::FromJson(const std::string& json) {
  return engine::FromJson<GatewayException>(json, engine::ServiceJsonOptions("a gateway error"));
}

bool GatewayException::TryParse(const std::string& json, std::optional<GatewayException>& record) {
  try {
    record = FromJson(json);
    return true;
  } catch (const std::exception&) {
    record.reset();
    return false;
  }
}

LoginErrorCode ToLoginErrorCode(int serviceCode) {
  using enum LoginErrorCode;
  switch (serviceCode) {
    case 0:
    case 2: return UserNotExists;
    case 1: return InvalidArgument;
    case 4: return ServiceUnavailable;
    case 5: return CloseServices;
    case 30:
    case 32: return NetworkUnavailable;
    case 31: return Timeout;
    case 10000:
    case 10001:
    case 10004:
    case 10010:
    case 10011:
    case 10012:
    case 10013:
    case 10016:
    case 10017:
    case 10018: return static_cast<LoginErrorCode>(serviceCode);
    case 100:
    case 100015: return InternalError;
    default: return UnExpectError;
  }
}

std::string LoginErrorCodeExtension::Localize(LoginErrorCode code) {
  Localization& texts = Localization::Instance();
  const auto legacy = [&](LegacyErrCode err) { return texts.GetErrorCodeLocalization(err, ""); };
  switch (code) {
    case LoginErrorCode::UserNotExists:
      return texts.GetNetLocalization("cloudsave/not_fount_account", "该账号未注册，请注册后重新登录");
    case LoginErrorCode::InvalidArgument:
    case LoginErrorCode::Unauthenticated:
      return texts.GetNetLocalization("cloudsave/password_err", "账号或密码错误");
    case LoginErrorCode::PlayerHasBeenBanned: return legacy(LegacyErrCode::Account_forbidden);
    case LoginErrorCode::NetworkUnavailable: return legacy(LegacyErrCode::ConnectError);
    case LoginErrorCode::LoginAttemptThrottled: return legacy(LegacyErrCode::Operate_too_often);
    // The service's own words for a closed test or stopped services, the same in every language.
    case LoginErrorCode::PlayerBetaAccessNotAvailable: return "该账号无测试资格";
    case LoginErrorCode::PlayerBetaAccessExpired: return "测试已结束";
    case LoginErrorCode::PlayerBetaAccessNotStarted: return "游戏暂未开启";
    case LoginErrorCode::CloseServices: return "服务已停止";
    case LoginErrorCode::InternalError: return legacy(LegacyErrCode::Net_err_try_again);
    default: return legacy(LegacyErrCode::Unknow_error);
  }
}

}  // namespace sdk::accounts
