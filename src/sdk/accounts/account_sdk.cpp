/*
 * Starts the account package and ties it to the rest of the program. Bootstrap installs texts and
 * resources, then makes the facade, whose constructor attaches the window handlers to the static
 * UI hooks, and then the state manager; the order matters, as later steps use what earlier ones
 * set up. The facade's destructor takes back the handlers that it recorded. Beside this stand a
 * label component that follows the current language and a builder that edits password and profile
 * settings of a configuration in place.
 */
#include "sdk/accounts/account_sdk.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/accountui/login_views.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/service_startup.h"

namespace sdk::accounts {
namespace {

using accountui::AccountSdkUIFacade;
using accountui::UiUtil;

engine::Transform* TransformOf(const UiParent& parent) { return parent ? parent.Get() : nullptr; }

engine::Ref<engine::Transform> CanvasTransform() {
  engine::Canvas* canvas = AccountSdkUIFacade::GetCloudSaveCanvas();
  return canvas ? engine::Ref<engine::Transform>(&canvas->GetTransform()) : engine::Ref<engine::Transform>();
}

// Static, so the id outlives any one facade and the next boot can find the subscription of the
// last.
std::optional<engine::ListenerId>& PrivacyRefusalListener() {
  static std::optional<engine::ListenerId> listener;
  return listener;
}

// The validation texts of the input checks follow the account term table.
std::string AccountTerm(std::string_view term, std::string_view fallback) {
  return Localization::Instance().GetNetLocalization(std::string(term), std::string(fallback));
}

void OnPrivacyRefused(const std::string& extra) {
  AccountSdkController::LogoutAll();
  if (AccountStateManager::Instance) AccountStateManager::Instance->Events.DisAgreePrivacy(extra);
  // A refusal during the online start-up fails the start-up, which ends the program as a start that failed;
  // quitting here would pass for an ordinary end.
  if (!ServiceStartup::InProgress()) engine::Application::Quit();
}

void SubscribePrivacyRefusal() {
  if (!AgentHub::Exists()) return;
  auto& refused = AgentHub::Instance().Callback().onDisAgreePrivacy;
  // Without this a second boot would leave two handlers, and one refusal would run
  // OnPrivacyRefused twice.
  if (PrivacyRefusalListener()) refused.Unsubscribe(*PrivacyRefusalListener());
  PrivacyRefusalListener() = refused.Subscribe(&OnPrivacyRefused);
}

}  // namespace

// A label of the account windows that shows its term in the current language and follows it. The text the
// label was made with stays the default for a term that the table lacks.
class AccountTermLabel final : public engine::Component {
  ENGINE_CLASS(AccountTermLabel)

  void Bind(engine::Label& label, const std::string& newTerm) {
    // While no term is bound, the text is still the label's own. On a later call it may already be
    // a translation, which must not become the fallback.
    if (term.empty()) fallback = label.Text();
    term = newTerm;
    // Dropping the former subscription first keeps a label that is bound again from refreshing
    // twice for one change of language.
    Localization::Instance().OnLocalizeEvent.Unsubscribe(this);
    Localization::Instance().OnLocalizeEvent.Subscribe(this, [this] { Refresh(); });
    Refresh();
  }

  std::string term;
  std::string fallback;

 private:
  void Refresh() {
    // The label is looked up at each refresh and not kept, so an object that has lost its label is
    // simply passed over.
    if (engine::Label* label = Object().GetComponent<engine::Label>())
      label->SetText(Localization::Instance().GetNetLocalization(term, fallback));
  }
};

ENGINE_DESCRIBE(AccountTermLabel) {
  type.Base<engine::Component>();
  ENGINE_FIELDS(term, fallback);
}

AccountSdk::AccountSdk(VelkaroServiceCore& core) : core(&core) {
  Root = CanvasTransform();
  AccountSdkController::SetShowLoadingTransformParent(Root);
  AccountSdkController::SetShowLoadingCloudSaveParent(Root);

  // The package's own windows answer the flows' hooks.
  Hook(CommonUiUtil::ShowLoadingAction, [](UiParent parent, float seconds, const std::string&) {
    UiUtil::ShowLoadingWindow(TransformOf(parent), seconds);
  });
  Hook(CommonUiUtil::HideLoadingAction,
       [](UiParent parent) { UiUtil::HideLoadingWindow(TransformOf(parent)); });
  Hook(CommonUiUtil::ShowDialogAction, [](UiParent parent, const std::string& title, const std::string& text,
                                          std::function<void()> agree, std::function<void()> disagree,
                                          CommonUiUtil::DialogOption option) {
    UiUtil::ShowDialogWindow(TransformOf(parent), title, text, std::move(agree), std::move(disagree), option);
  });
  Hook(CommonUiUtil::ShowNewDialogAction,
       [](UiParent parent, const std::string& title, const std::string& text, LabelledAction agree,
          LabelledAction disagree) {
         UiUtil::ShowDialogWindow(TransformOf(parent), title, text, std::move(agree), std::move(disagree));
       });
  Hook(CommonUiUtil::ShowMsgAction, [](UiParent parent, const std::string& text, float seconds) {
    accountui::UITempMsg::ShowTmpMsg(TransformOf(parent), text, seconds);
  });

  if (AgentHub::Exists()) {
    // The handler captures this, so the id is kept for the destructor to remove it.
    switchUserListener = AgentHub::Instance().Callback().onSwitchUser.Subscribe(
        [this](const std::string& json, SdkAgent* agent) { OnSwitchUser(json, agent); });
  }
}

AccountSdk::~AccountSdk() {
  for (const std::function<void()>& unhook : unhooks) unhook();
  // Without a hub there is no callback to unsubscribe from. The hooks above do not depend on the
  // hub, so they are released before this test.
  if (!AgentHub::Exists()) return;
  SdkCallback& callback = AgentHub::Instance().Callback();
  if (switchUserListener) callback.onSwitchUser.Unsubscribe(*switchUserListener);
  if (nativeLogoutListener) callback.onLogout.Unsubscribe(*nativeLogoutListener);
}

void AccountSdk::ShowTerm(engine::Label* label, const std::string& term) {
  if (!label) return;
  engine::SceneObject& object = label->Object();
  // An object carries one such component. Showing another term on the same label binds it anew and
  // keeps the fallback from the first time.
  AccountTermLabel* bound = object.GetComponent<AccountTermLabel>();
  if (!bound) bound = &object.AddComponent<AccountTermLabel>();
  bound->Bind(*label, term);
}

std::shared_ptr<AccountSdk> AccountSdk::Bootstrap(AccountSdkConfig config) {
  if (!config.Core) throw std::invalid_argument("the account package needs a service core");
  // This has to come before SwitchLanguage below, which sets the current language on this same
  // Localization.
  Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  ResourcesHelper::Instance().Inject(std::make_shared<ConcreteResources>());
  RegexUtil::Terms = &AccountTerm;
  auto facade = std::make_shared<AccountSdk>(*config.Core);
  // StateManager is still null here, and that is how SwitchLanguage can tell the boot from a later
  // change.
  facade->SwitchLanguage(config.Core->Context->GameLang());
  facade->Hook(CloudSaveUiUtil::AddLocalizeAction, &ShowTerm);
  // The manager is reachable through Instance before anything it raises can be heard.
  auto manager = std::make_unique<AccountStateManager>(*config.Core, std::move(config.Config));
  AccountStateManager::Instance = manager.get();
  manager->Events.Initialized();
  // Moving the unique_ptr does not move the manager, so the plain pointer in Instance stays valid.
  // The facade owns the manager from here on.
  facade->StateManager = std::move(manager);
  SubscribePrivacyRefusal();
  AccountSdkUIFacade::GetCloudSaveCanvas();
  return facade;
}

void AccountSdk::SwitchLanguage(std::string language) {
  if (language == "ChineseSimplified") language = "Chinese";
  // The fallback concerns only the texts: the variable keeps the name asked for, and after the
  // boot that name goes to the request context.
  if (ConcreteLocalization::HasLanguage(language)) {
    Localization::Instance().SetCurrentLanguage(language);
  } else {
    Localization::Instance().SetCurrentLanguage(engine::EnumText(AreaDetectUtil::CurrentSystemLanguage()));
  }
  // During the boot the request context keeps its language.
  if (StateManager) core->Context->SetGameLang(language);
}

void AccountSdk::SwitchLanguage(SystemLanguage language) { SwitchLanguage(engine::EnumText(language)); }

GameConfig& AccountSdkConfigBuilder::Build(GameConfig& config,
                                           const std::function<void(AccountSdkConfigBuilder&)>& action) {
  AccountSdkConfigBuilder builder;
  // The builder edits the caller's object through this pointer and makes no copy, so the changes
  // are in place when Build returns the same reference.
  builder.Config = &config;
  builder.Run(action);
  return config;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::Run(
    const std::function<void(AccountSdkConfigBuilder&)>& action) {
  if (action) action(*this);
  return *this;
}

namespace {

PasswordAuthGrantType* PasswordGrant(GameConfig& config) {
  if (!config.Distro.GrantTypes) return nullptr;
  for (const std::shared_ptr<IGrantType>& grant : *config.Distro.GrantTypes) {
    // Both the type name and the class have to match, since the fields to be set belong to
    // PasswordAuthGrantType. A grant that matches by name alone is passed over and the search goes
    // on.
    if (grant && grant->Type == "Password") {
      if (auto* password = dynamic_cast<PasswordAuthGrantType*>(grant.get())) return password;
    }
  }
  return nullptr;
}

void SetEditable(GameConfig& config, PasswordAuthAccountType type, EditableKind editable) {
  // PhoneAndEmail does not single out one field, so neither is changed.
  if (type == PasswordAuthAccountType::PhoneAndEmail) return;
  Profiles& profiles = config.Distro.Profiles ? *config.Distro.Profiles : config.Distro.Profiles.emplace();
  std::optional<ProfileField>& field =
      type == PasswordAuthAccountType::Phone ? profiles.Phone : profiles.Email;
  // A missing field is created so that the setting has a place; one that exists keeps its other
  // settings.
  if (!field) field.emplace();
  field->Editable = editable;
}

}  // namespace

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UsePasswordAuthAccountType(PasswordAuthAccountType type) {
  // Null without a configuration as well as without a password grant. In both cases the profile
  // field stays unchanged too.
  PasswordAuthGrantType* grant = Config ? PasswordGrant(*Config) : nullptr;
  if (!grant) return *this;
  grant->AllowLogin = type;
  if (!grant->AllowRegister) grant->AllowRegister.emplace();
  grant->AllowRegister->AccountType = type;
  // For Phone, login and registration are now both set to Phone; this makes the Phone field
  // editable and leaves Email as it was.
  SetEditable(*Config, type, EditableKind::Always);
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::DisableProfileFieldByPasswordAccountType(
    PasswordAuthAccountType type) {
  // Only the profile is touched, so unlike UsePasswordAuthAccountType this works without a
  // password grant. For Email, the Email field becomes Never and Phone keeps its setting.
  if (Config) SetEditable(*Config, type, EditableKind::Never);
  return *this;
}

AccountSdkConfigBuilder& AccountSdkConfigBuilder::UseComplexPasswordCheck(bool use) {
  if (!Config) return *this;
  std::optional<AdditionalRules>& rules = Config->Distro.AdditionalRules;
  // Rules that are already there are kept, and only the one flag below is overwritten.
  if (!rules) rules.emplace();
  rules->UseComplexPasswordCheck = use;
  return *this;
}

}  // namespace sdk::accounts
