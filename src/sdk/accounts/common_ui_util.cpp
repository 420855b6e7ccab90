#include "sdk/accounts/common_ui_util.h"

#include "engine/core/unwritten.h"

namespace sdk::accounts {

void CommonUiUtil::ShowLoadingWindow(UiParent, float, const std::string&) {
  engine::Unwritten("CommonUiUtil");
}
void CommonUiUtil::HideLoadingWindow(UiParent) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::ShowDialogWindow(UiParent, const std::string&, const std::string&, std::function<void()>,
                                    std::function<void()>, DialogOption) {
  engine::Unwritten("CommonUiUtil");
}
void CommonUiUtil::ShowDialogWindow(UiParent, const std::string&, const std::string&, LabelledAction,
                                    LabelledAction, DialogOption) {
  engine::Unwritten("CommonUiUtil");
}
void CommonUiUtil::ShowDialogWindow(UiParent, const std::string&, const std::string&, LabelledAction,
                                    LabelledAction) {
  engine::Unwritten("CommonUiUtil");
}
void CommonUiUtil::ShowMsg(UiParent, const std::string&, float) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::SetWaitSmsText(float) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::OpenUlr(const std::string&) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::AddFocusCheckAction(std::function<void()>) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::OnApplicationQuit() { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::OnOpenScene(const std::string&) { engine::Unwritten("CommonUiUtil"); }
void CommonUiUtil::Clear() { engine::Unwritten("CommonUiUtil"); }

void CloudSaveUiUtil::OnAddAccountViewAction(const std::string&) { engine::Unwritten("CloudSaveUiUtil"); }
void CloudSaveUiUtil::OnOpenBindPhoneViewAction(std::function<void()>) {
  engine::Unwritten("CloudSaveUiUtil");
}
void CloudSaveUiUtil::OnSetRegisteViewAccountAction(const std::string&) {
  engine::Unwritten("CloudSaveUiUtil");
}
void CloudSaveUiUtil::OnOpenLoginViewAction() { engine::Unwritten("CloudSaveUiUtil"); }
void CloudSaveUiUtil::OnPasswordDiffAction() { engine::Unwritten("CloudSaveUiUtil"); }
void CloudSaveUiUtil::AddLocalize(engine::Label&, const std::string&) {
  engine::Unwritten("CloudSaveUiUtil");
}
void CloudSaveUiUtil::ShowIntervalBtnText(float, engine::Ref<engine::Button>, engine::Ref<engine::Label>,
                                          const engine::Sprite*, const engine::Sprite*) {
  engine::Unwritten("CloudSaveUiUtil");
}
void CloudSaveUiUtil::Clear() { engine::Unwritten("CloudSaveUiUtil"); }

engine::Asset* ConcreteResources::Load(std::string_view, const engine::TypeInfo&) {
  engine::Unwritten("ConcreteResources");
}
engine::Asset* ResourcesHelper::Load(std::string_view, const engine::TypeInfo&) {
  engine::Unwritten("ResourcesHelper");
}

}  // namespace sdk::accounts
