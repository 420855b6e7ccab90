#include "sdk/accounts/login_notices.h"

#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {

namespace {

constexpr float kMessageSeconds = 4;
constexpr float kReactivationLoadingSeconds = 3;

std::string Term(const std::string& key, const std::string& fallback) {
  return Localization::Instance().GetNetLocalization(key, fallback);
}

std::string SignInFailedText() { return Term("cloudsave/login_error", "登录失败"); }

const std::string* Detail(const LoginFailure& failure, const std::string& name) {
  const auto found = failure.Details.find(name);
  return found == failure.Details.end() ? nullptr : &found->second;
}

void ShowDeactivationDialog(const LoginFailure& failure) {
  std::optional<std::string> token;
  if (const std::string* found = Detail(failure, "cancelDeactivationToken")) token = *found;
  CommonUiUtil::ShowDialogWindow(
      AccountSdkController::ShowLoadingTransformParent(), Term("account/account_deactivating_title", "警告"),
      Term("account/account_deactivating_content",
           "该账号处于注销确认期，账号数据将在一段时间后被删除，您是否想要撤销注销申请并重新激活您的账户进行"
           "登录？"
           "\n\n注：自您提交注销申请之日起15天为注销确认期"),
      LabelledAction{Term("account/account_deactivating_reactivate", "重新激活账号"),
                     [token] { GenericLoginResultExtensions::Reactivate(token); }},
      LabelledAction{Term("cloudsave/cancel", "取消"), [] {}});
}

}  // namespace

std::string GenericLoginResultExtensions::BanReason(const LoginFailure& failure) {
  if (!Detail(failure, "reason")) return failure.Description;
  const std::string* localized = Detail(failure, "localizedDetail");
  if (localized && !localized->empty()) return *localized;
  return Term("player_banned/account_desc_0", "检测到该账号有异常行为");
}

std::pair<bool, std::string> GenericLoginResultExtensions::ShowUINotification(
    const LoginGenericResult& result, const std::optional<std::string>& accountName) {
  const UiParent parent = AccountSdkController::ShowLoadingTransformParent();
  if (result.IsOk()) {
    const std::string text = Term("cloudsave/login_success", "登录成功");
    CommonUiUtil::ShowMsg(parent, text, kMessageSeconds);
    return {true, text};
  }
  const LoginFailure& failure = result.Error;
  switch (failure.Error) {
    case LoginErrorCode::PlayerHasBeenBanned:
      CommonUiUtil::ShowDialogWindow(parent, SignInFailedText(), BanReason(failure), nullptr, nullptr,
                                     CommonUiUtil::DialogOption::OnlyAgreeBtn);
      return {false, failure.Description};
    case LoginErrorCode::AccountDeactivating:
      ShowDeactivationDialog(failure);
      return {false, SignInFailedText()};
    case LoginErrorCode::UserNotExists:
      if (accountName) {
        CommonUiUtil::ShowDialogWindow(AccountSdkController::ShowLoadingCloudSaveParent(),
                                       Term("cloudsave/I_mul_tip6", "警告"),
                                       Term("cloudsave/not_fount_account", "该账号未注册，请注册后重新登录"),
                                       nullptr, nullptr, CommonUiUtil::DialogOption::OnlyAgreeBtn);
        CloudSaveUiUtil::OnSetRegisteViewAccountAction(*accountName);
        return {false, failure.Description};
      }
      break;
    default: break;
  }
  std::string text = SignInFailedText();
  if (!failure.Description.empty()) text += ": " + failure.Description;
  CommonUiUtil::ShowMsg(parent, text, kMessageSeconds);
  return {false, text};
}

void GenericLoginResultExtensions::Reactivate(std::optional<std::string> deactivationToken) {
  AccountStateManager* manager = AccountStateManager::Instance;
  if (!manager) return;
  const UiParent parent = AccountSdkController::ShowLoadingTransformParent();
  CommonUiUtil::ShowLoadingWindow(parent, kReactivationLoadingSeconds);
  [](UiParent parent, Task<void> request) -> Task<> {
    try {
      co_await request;
    } catch (...) {
      // The loading window closes by itself at its limit.
      LogHelper::Instance().LogError("the deactivation could not be withdrawn: " +
                                     UserAuthExtensions::DescribeError(std::current_exception()));
      co_return;
    }
    CommonUiUtil::HideLoadingWindow(parent);
    CommonUiUtil::ShowMsg(parent,
                          Term("account/account_deactivating_reactivated_success", "您的账号已激活成功"),
                          kMessageSeconds);
  }(parent, manager->Client->UserAuth->CancelDeactivationRequestAsync(
                {.DeactivationToken = deactivationToken}));
}

}  // namespace sdk::accounts
