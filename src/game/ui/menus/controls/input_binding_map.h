#pragma once

#include "engine/ui/ui_events.h"
#include "game/foundation/types/input_cmd.h"
#include "game/ui/menus/controls/label_layout.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class UIRect;
}

namespace game {

class UIStatuses;

// A picture of the keyboard and mouse, on which every bound key carries the name of its command.
class InputBindingMap final : public Component {
  ENGINE_CLASS(InputBindingMap)

  // A bound slot and the key that it pictures.
  struct BindingPair {
    InputBindingTarget target;
    int keyId = 0;
  };

  void Init();
  void Present();

  std::vector<Ref<UIRect>> controlRects;  // the pictured keys, named after their key codes
  std::vector<Ref<UIRect>> labelGroupRects;
  Ref<SceneObject> labelPrefab;
  LabelLayoutGroup::Tuning tuning;
  Event<InputBindingTarget> OnSelectItem;

 protected:
  void OnFrame() override;

 private:
  struct ControlInfo {
    Vec2 position, virtualPosition;
    Ref<UIStatuses> uiStatuses;
  };
  struct LabelInfo {
    BindingPair binding;
    Ref<SceneObject> obj;
    Ref<UIRect> rt;
  };

  Vec2 PlaceOf(UIRect& rect);
  void AddLabel(BindingPair binding);
  void OnPointer(size_t index, PointerEventType type);
  void Relax(int passes);
  // Trades the places of the first two labels whose leaders cross; false when none do.
  bool UncrossOne();
  std::string LabelText(size_t index) const;

  std::optional<SceneObjectCachePoolSingle> labelObjectPool;
  OrderedMap<int, ControlInfo> keyIdToControlInfos;
  std::vector<LabelLayoutGroup> labelGroups;
  std::vector<LabelInfo> labels;
  int relaxFrameCounter = 0;
  int checkCrossCounter = 0;
  bool relaxFinished = true;
};

}  // namespace game
