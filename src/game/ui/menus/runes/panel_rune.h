#pragma once

#include "game/data/records/rune_data.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
}

namespace game {

class NPCEntity;
class TopTabs;

ENGINE_ENUM(RuneSort, None, Favourite, Rare, Type, Acquired, Name, Equipped);

// The picture of a rune on a slot of the kit, with the marks that a page puts on it.
class RuneSlot final : public Component {
  ENGINE_CLASS(RuneSlot)

  struct Marks {
    bool isTicked = false;
    bool isNew = false;
    bool isHidden = false;
    RuneType emptyShape = RuneType::None;  // the shape that an empty socket takes, drawn in it
  };

  // Null shows an empty socket.
  void Set(const RuneData* rune, Marks marks);

  Ref<Image> stone, sign;
  Ref<Label> levelText;
  Ref<SceneObject> mark, badge, favourite;
};

// The account's runes: a tab for each hero, who wears them, and one for the crucible, which fuses them.
class PanelRune final : public UIPanel {
  ENGINE_CLASS(PanelRune)

  void OnClose() override;

  Ref<TopTabs> tabs;
  Ref<RuneSlot> runeSlot;    // copied for each rune
  Ref<RuneSlot> socketSlot;  // copied for each socket of the hero or the crucible
  Ref<Label> socketsText, descText, sortText, emptyText;

 protected:
  void OnInit() override;

 private:
  void OnFrame() override;
  bool IsCrucible() const { return tabIndex == std::ssize(characterIds); }
  RuneList Socketed() const;
  void SelectTab(int index);
  void Rebuild();
  void Refresh();
  // The slots of the list that its viewport shows, first and last; an empty range when none show.
  std::pair<int, int> VisibleSlots();
  void SetVisibleSlots();
  void ShowDetails(std::shared_ptr<RuneData> rune);
  void Toggle(const std::shared_ptr<RuneData>& rune);
  void ToggleWorn(const RuneData& rune);
  void Fuse();
  void AskToSell();

  std::optional<SceneObjectCachePool> slots, sockets;
  std::vector<int> characterIds;
  int tabIndex = 0;
  RuneSort sort = RuneSort::Rare;
  RuneList shown;
  std::vector<bool> staleSlots;  // not yet drawn since the runes or their marks changed
  RuneList toFuse;
  std::shared_ptr<RuneData> selected;
};

// The wares of a rune seller met during a run, paid for with the account's diamonds.
class PanelRuneNPC final : public UIPanel {
  ENGINE_CLASS(PanelRuneNPC)

  using UIPanel::Init;
  void Init(NPCEntity* seller);

  Ref<SceneObject> goodCard;  // copied for each rune on sale
  Ref<Label> descText;

 protected:
  void OnInit() override;

 private:
  void Refresh();
  void Buy();

  std::optional<SceneObjectCachePool> cards;
  Ref<NPCEntity> npc;
  int selectedIndex = 0;
};

}  // namespace game
