/*
 * Lets the player choose a bound device to replace or take a free place, and answers through a
 * task. InitBindings makes a row for each binding in list order, then one for a new place while
 * the limit is not reached. A click runs through Choose, a confirmation and RealSelect, which
 * completes the task from GetResultAsync; closing or destroying the panel completes it with
 * kClosed. The answer is a position in the given list, so elements must keep that list's order.
 */
#include "game/services/screens/panel_bind_device.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(DeviceStatusElement) {
  type.Base<Component>();
  ENGINE_FIELDS(button, noteText, deviceNameText, deviceIdText, deviceIdTextLong, deviceIdTextLongRoot,
                timeCreatedText, timeUpdatedText, rootOfNotNull, uiStatuses);
}

ENGINE_DESCRIBE(PanelBindDevice) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(messageText, slotObj);
}

namespace {

int OffsetMinutes() { return QVSDKPlatform::UtcOffsetMinutes(); }

// Shifts UTC by the platform's offset: 120 minutes add 7200 seconds, so 23:30 UTC becomes 01:30 on
// the next day.
DateTime LocalOf(const sdk::DateTimeOffset& time) { return time.Utc().AddSeconds(OffsetMinutes() * 60.0); }

std::string ShortDate(const sdk::DateTimeOffset& time) { return ShortDateText(LocalOf(time)); }

void SetLabel(const Ref<Label>& label, const std::string& text) {
  if (label) label->SetText(text);
}

std::string Text(MLKey key) { return MLString(key).Value(); }

int DaysToRebind() {
  const QVSDKPlatform* platform = Game::QVPlatform();
  return platform ? platform->DaysToRebindDevice() : 7;
}

int DeviceMax() {
  const QVSDKPlatform* platform = Game::QVPlatform();
  return platform ? platform->DeviceBindingMax() : 3;
}

}  // namespace

// A null binding is the row for a new place: the device details are hidden as a block and their
// labels left untouched. An empty note hides its label.
void DeviceStatusElement::Init(const std::string& note, const sdk::duskmere::DeviceBinding* binding,
                               bool isAvailable) {
  Show(noteText.Get(), !note.empty());
  SetLabel(noteText, note);
  Show(rootOfNotNull.Get(), binding != nullptr);
  if (binding) {
    const std::string name = binding->DeviceName.value_or("");
    SetLabel(deviceNameText, name.empty() ? "-" : name);
    const std::string id = binding->DeviceId.value_or("");
    // Counted in bytes: an id of 20 still uses the short field, one of 21 the wide one. The other
    // field is hidden, as a reused row may have shown it before.
    const bool isLong = id.size() > kLongIdLength;
    Show(deviceIdTextLongRoot.Get(), isLong);
    Show(deviceIdText.Get(), !isLong);
    SetLabel(isLong ? deviceIdTextLong : deviceIdText, id);
    SetLabel(timeCreatedText, ShortDate(binding->CreatedAt));
    SetLabel(timeUpdatedText, ShortDate(binding->UpdatedAt));
  }
  available = isAvailable;
  UpdateStatus();
}

void DeviceStatusElement::UpdateStatus() {
  if (uiStatuses) uiStatuses->SetStatus(available ? UIStatusType::On : UIStatusType::Off);
}

void DeviceStatusElement::SetSelected(bool selected) {
  // Deselecting returns to the On or Off look that `available` gives.
  if (!selected) return UpdateStatus();
  if (uiStatuses) uiStatuses->SetStatus(UIStatusType::Selected);
}

void PanelBindDevice::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("PanelBindDevice");
  // The bar names the way out, the only one that a mouse or a finger has here.
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel, MLString::Cancel);
  if (slotObj) pool = std::make_unique<SceneObjectCachePoolSingle>(*slotObj);
}

void PanelBindDevice::OnDestroy() {
  // A scene unload that takes the panel must still let the binding go on, with the closed answer.
  if (pending) std::exchange(pending, std::nullopt)->Complete(kClosed);
}

// Expects `elements` to be empty, as OnClose leaves it: rows are appended, and leftovers would
// shift the indices away from the list's positions.
void PanelBindDevice::InitBindings(std::vector<sdk::duskmere::DeviceBinding> list) {
  bindings = std::move(list);
  for (const sdk::duskmere::DeviceBinding& binding : bindings) AddSlot(&binding);
  const std::string comment =
      FormatText(Text(MLKey::ui_login_message_bindComment), DeviceMax(), DaysToRebind());
  const std::string canAdd = Text(MLKey::ui_login_message_askAddBind) + "\n" + comment;
  std::string message;
  // With a limit of 3, two bindings add a row for a third place. Three bindings add none, and the
  // message then offers a change only if at least one of them is old enough to be replaced.
  if (static_cast<int>(bindings.size()) < DeviceMax()) {
    message = canAdd;
    AddSlot(nullptr);
  } else {
    message = FormatText(Text(MLKey::ui_login_message_cannotBind), DaysToRebind());
    if (std::any_of(elements.begin(), elements.end(), [](const Element& each) { return each.available; }))
      message = canAdd;
  }
  SetLabel(messageText, message);
}

void PanelBindDevice::AddSlot(const sdk::duskmere::DeviceBinding* binding) {
  Element element;
  if (binding) {
    element.deviceBinding = *binding;
    // Replaceable from exactly DaysToRebind days on: with 7, the binding must be at least 604800
    // seconds old.
    element.available =
        LocalOf(binding->CreatedAt) <= Clock::LocalNow().AddSeconds(-86400.0 * DaysToRebind());
    if (element.available) {
      element.note = Text(MLKey::ui_login_bind_replace);
      element.confirmMessage = FormatText(Text(MLKey::ui_login_bind_askReplace),
                                          binding->DeviceName.value_or(""), binding->DeviceId.value_or(""));
    } else {
      element.note = Text(MLKey::ui_login_bind_cannotReplace);
    }
  } else {
    element.available = true;
    element.note = Text(MLKey::ui_login_bind_add);
    element.confirmMessage = Text(MLKey::ui_login_bind_askAdd);
  }
  if (pool) {
    SceneObject& row = pool->GetOne();
    // Moving each row to the end as it is taken keeps the screen in the order of `elements`,
    // whichever object the pool hands out.
    row.GetTransform().SetAsLastSibling();
    element.ui = row.GetComponent<DeviceStatusElement>();
  }
  // The position that this element gets from the push_back below. The click handler keeps the
  // index, not a reference, because the vector may move its elements as it grows.
  const int index = static_cast<int>(elements.size());
  if (element.ui) {
    element.ui->Init(element.note, binding, element.available);
    if (element.ui->button)
      BaseLayer().BindElement(element.ui->button.Get(),
                              UIAction([this, index] { Choose(index); }).LConfirm());
  }
  elements.push_back(std::move(element));
}

Task<int> PanelBindDevice::GetResultAsync() {
  // A second request answers the first with kClosed, so that its waiter is not left hanging.
  if (pending) pending->Complete(kClosed);
  pending.emplace();
  return pending->GetTask();
}

void PanelBindDevice::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(elements.size())) return;
  Element& element = elements[static_cast<size_t>(index)];
  if (!element.available) return;
  // Shown as selected while the question is open; answering no takes it back.
  if (element.ui) element.ui->SetSelected(true);
  if (!element.confirmMessage) return RealSelect(index);
  UIController* ui = UIController::Instance();
  if (!ui) return;
  const Ref<PanelBindDevice> self(this);
  ui->ShowConfirmDialog(*element.confirmMessage, [self, index](bool yes) {
    if (!self) return;
    if (yes) return self->RealSelect(index);
    const Element& chosen = self->elements[static_cast<size_t>(index)];
    if (chosen.ui) chosen.ui->SetSelected(false);
  });
}

void PanelBindDevice::RealSelect(int index) {
  const Element& element = elements[static_cast<size_t>(index)];
  // With two bindings, row 1 answers 1, while the new place in row 2 answers kNewPlace, since 2 is
  // no position in the list.
  const int result = element.deviceBinding ? index : kNewPlace;
  // Answered and emptied before Pop, so that OnClose finds nothing pending and cannot report
  // kClosed for a choice that was made.
  if (pending) std::exchange(pending, std::nullopt)->Complete(result);
  Pop();
}

void PanelBindDevice::OnClose() {
  BaseLayer().ClearElements();
  BaseLayer().ClearCmds();
  // Clearing the commands takes the exit command from OnInit with them, so it is bound again for
  // the next opening.
  BaseLayer().BindExitLayerCmd(InputCmd::Cancel, MLString::Cancel);
  if (pool) pool->Reset();
  elements.clear();
  if (pending) std::exchange(pending, std::nullopt)->Complete(kClosed);
  UIPanel::OnClose();
}

}  // namespace game
