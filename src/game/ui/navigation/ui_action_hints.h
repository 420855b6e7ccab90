#pragma once

#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Image;
class Selectable;
class UIRect;
}  // namespace engine

namespace game {

class InputHintButton;

// The bar that names the commands of the current layer, each as a button with the glyph of the device in
// hand.
class UIActionHints final : public Component {
  ENGINE_CLASS(UIActionHints)

  static constexpr int OrderMax = 65535;
  static constexpr int kUsualOrder = -1;
  static constexpr int kNoAnchor = -1;
  static constexpr int SelectingElementAnchorId = 1;

  struct HintInfo {
    int Priority() const;

    InputCmdActionBinding target;
    MLString description;
    int sortPriority = kUsualOrder;
    int anchorId = kNoAnchor;
    Ref<InputHintButton> button;
  };

  void Init();
  bool Visible() const;
  void SetVisible(bool visible);

  void ClearAllHints();
  // None for a binding that is shown already, or that has no text.
  InputHintButton* AddHint(const InputCmdActionBinding& binding, const MLString& text,
                           int order = kUsualOrder, int anchorId = kNoAnchor);
  void TryRemoveHint(InputCmd cmd);
  void RemoveHint(size_t index);
  // Replaces the hint with that anchor.
  void SetHint(int anchorId, const InputCmdActionBinding& binding, const MLString& text,
               int order = kUsualOrder);
  void SetSelectingActionHint(const InputCmdActionBinding& binding, const MLString& text,
                              int order = kUsualOrder);
  void SortHints();
  const std::vector<HintInfo>& Hints() const { return hints; }

  Ref<Transform> root;
  Ref<SceneObject> hintTemplate;

 private:
  std::optional<SceneObjectCachePoolSingle> objPool;
  std::vector<HintInfo> hints;
};

// A developer's aid that frames the selected control and shows where the cursor can go from it.
class UICursorHint final : public Component {
  ENGINE_CLASS(UICursorHint)

  static UICursorHint* Create();
  static void Delete();

  void ShowDirection(Selectable& control, bool left, bool up, bool right, bool down);
  void Hide();
  void SetDirectionIndicator(Selectable& control);
  // By index: left, up, right, down.
  void SetDirectionImage(int index, bool valid);

  Ref<UIRect> directionIndicator;
  std::vector<Ref<Image>> directionImages;  // left, up, right, down

 protected:
  void OnCreate() override;
};

}  // namespace game
