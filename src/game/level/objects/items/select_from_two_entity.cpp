/*
 * Runs a stand that shows several items and lets the player take one. The items are dropped from a
 * list or attached again from a save, and both ways go through SetChildItem, which keeps them from
 * being sold or collecting themselves. A pick reaches the stand from ItemEntity::OnRealPick,
 * either through a question or directly, and ends in OnPickChildItem, which clears the other items
 * away. `isSelected` records that the stand is used up; it outlasts the view and picks its
 * picture.
 */
#include "game/level/objects/items/select_from_two_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/panel_host.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(SelectFromTwo) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(spriteRenderer, onSprite, offSprite, posSelect);
}

ENGINE_DESCRIBE(SelectFromTwoEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> SelectFromTwo::CreateEntity() {
  return std::make_unique<SelectFromTwoEntity>();
}

void SelectFromTwoEntity::MountObj(RenderObject& view, bool applyStatus) {
  RenderEntity::MountObj(view, applyStatus);
  SetSelected(isSelected);
}

// A stand is filled once. The shorter side sets the limit: 5 items for 3 positions drop 3, while 2
// items leave the third slot null, which OnPickChildItem skips.
void SelectFromTwoEntity::InitFromItems(const ItemList& items) {
  if (!itemSelect.empty()) return;
  EnsureMounted();
  itemSelect.resize(View().posSelect.size());
  for (size_t i = 0; i < std::min(itemSelect.size(), items.size()); ++i) {
    ItemEntity* item = GameFunctions::DropOneItem(View().posSelect[i]->Position(), items[i],
                                                  {.spread = false, .subOf = this, .showFlash = false});
    SetChildItem(static_cast<int>(i), Deref(item));
  }
  SetSelected(false);
}

void SelectFromTwoEntity::InitAsRandom() {
  // Tested here as well, so that no drop is drawn for a stand that already has its slots.
  if (itemSelect.empty())
    InitFromItems(DataManager::Instance().TryGetDropItems(DataManager::DropIdSelectFromThree));
}

void SelectFromTwoEntity::LoadSubRenderObjects(const std::vector<Ref<RenderEntity>>& subs) {
  RenderEntity::LoadSubRenderObjects(subs);
  itemSelect.resize(View().posSelect.size());
  for (size_t i = 0; i < std::min(itemSelect.size(), subs.size()); ++i) {
    if (auto* item = subs[i].As<ItemEntity>()) SetChildItem(static_cast<int>(i), *item);
  }
  // A stand saved without items had been used, so it comes back as selected.
  SetSelected(subs.empty());
}

void SelectFromTwoEntity::SetChildItem(int index, ItemEntity& item) {
  item.SetDontAutoPick();
  item.SetAsk();
  item.SetCannotSell();
  itemSelect.at(index) = &item;
  item.MoveTo(View().posSelect.at(index)->Position2D());
}

void SelectFromTwoEntity::SetSelected(bool selected) {
  isSelected = selected;
  // Without a view just the flag changes; MountObj sets the picture later.
  if (OwnView()) View().spriteRenderer->sprite = selected ? View().offSprite : View().onSprite;
}

void SelectFromTwoEntity::AskConfirmSelect(PlayerEntity&, ItemEntity& item,
                                           std::function<void(bool)> onConfirm) {
  const std::string question = FormatText(MLString(MLKey::game_item_chooseAsk).Value(), item.data->GetName());
  PanelHost::Current()->ShowConfirmDialog(question,
                                          [stand = Ref(this), chosen = Ref(&item), onConfirm](bool yes) {
                                            // The stand is settled before the pick goes on. On a
                                            // no it keeps its items, and onConfirm is still called
                                            // so that the pick can end.
                                            if (yes && stand && chosen) stand->OnPickChildItem(*chosen);
                                            onConfirm(yes);
                                          });
}

void SelectFromTwoEntity::OnPickChildItem(ItemEntity& item) {
  if (isSelected) return;
  ItemList listed;
  int selectedIndex = -1;
  for (Ref<ItemEntity>& slot : itemSelect) {
    // The slot is emptied before its item is destroyed, so the stand keeps no reference to it.
    ItemEntity* child = std::exchange(slot, nullptr);
    if (child == nullptr || child->IsTrash()) continue;
    listed.push_back(child->data);
    if (child == &item) {
      // An index among the items still present, not among the slots: if the first of three is
      // trash, taking the third gives 1. The taken item is not destroyed here, as its own pick
      // does that.
      selectedIndex = static_cast<int>(listed.size()) - 1;
    } else {
      ObjectsManager::Instance()->CreateObject(ResType::PrefabSkillEffect, "Smoke", child->Position());
      child->DestroyThis();
    }
  }
  SetSelected(true);
  OnStatisticsNotice(SelectFromThreeNotice{listed, selectedIndex});
}

}  // namespace game
