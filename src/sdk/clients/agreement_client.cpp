#include "sdk/clients/agreement_client.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"

namespace sdk {
namespace {

// The failure's own type, such as "std::runtime_error", as its full text begins.
std::string TypeNameOf(const std::exception& error) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(error).name();
  std::free(demangled);
  return name;
}

}  // namespace

ENGINE_DESCRIBE(UntypedJson) {
  type.FromJson([](UntypedJson& value, const engine::Json& json) {
    value.text = json.dump();
    return true;
  });
  type.ToJson([](const UntypedJson& value, engine::Json& json) {
    json = engine::ParseOutsideJson<engine::Json>(value.text);
  });
}

ENGINE_DESCRIBE(Agreement) {
  type.Field("name", &Agreement::Name);
  type.Field("url", &Agreement::Url);
  type.Field("isAuthorized", &Agreement::IsAuthorized);
}

ENGINE_DESCRIBE(AgreementInfo) {
  type.Field("id", &AgreementInfo::Id);
  type.Field("gameVersion", &AgreementInfo::GameVersion);
  type.Field("agreements", &AgreementInfo::Agreements);
  type.Field("modalConfig", &AgreementInfo::ModalConfig);
}

Task<AgreementInfo> AgreementClient::AgreementsGetAsync(engine::CancellationToken cancellationToken) {
  return Call<AgreementInfo>({.method = "GET", .path = "/Agreement/Agreements"}, cancellationToken);
}

Task<AgreementInfo> AgreementClient::AgreementsPostAsync(engine::CancellationToken cancellationToken) {
  return Call<AgreementInfo>({.method = "POST", .path = "/Agreement/Agreements"}, cancellationToken);
}

Task<PrivacyResult> AgreementClient::Setup() {
  std::string failure;
  try {
    co_return co_await PrivacyViewManager::Instance().InitWithCommonHttpClient();
  } catch (const std::exception& error) {
    engine::LogException("AgreementClient.Setup");
    failure = TypeNameOf(error) + ": " + engine::LogText(error);
  } catch (...) {
    engine::LogException("AgreementClient.Setup");
    failure = "an unknown exception";
  }
  co_return PrivacyResult{.isOK = false, .extra = failure};
}

void AgreementClient::ShowPopWindow(int sortingOrder, std::function<void()> callback) {
  PrivacyViewManager::Instance().ShowPopWindow(sortingOrder, std::move(callback));
}

void AgreementClient::ShowPrivacyPage(int sortingOrder, std::function<void()> callback) {
  PrivacyViewManager::Instance().ShowPrivacyPage(sortingOrder, std::move(callback));
}

void AgreementClient::SetHyperLinkColor(float r, float g, float b, float a) {
  PrivacyViewManager::Instance().SetHyperLinkColor(r, g, b, a);
}

void AgreementClient::SetRetryTimes(int count, std::function<void()> callback) {
  PrivacyViewManager::SetRetryTimes(count, std::move(callback));
}

std::optional<std::string> AgreementClient::GetPrivacyJson() {
  return PrivacyViewManager::Instance().GetAssetJObject();
}

void AgreementClient::IsNeedLoading(bool need) { PrivacyViewManager::Instance().IsNeedLoading(need); }

}  // namespace sdk
