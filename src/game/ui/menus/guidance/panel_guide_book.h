#pragma once

#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
}

namespace game {

// The guide book: its sections on the left, the open one on the right.
class PanelGuideBook final : public UIPanel {
  ENGINE_CLASS(PanelGuideBook)

  // The section that the next opening shows.
  void TurnTo(std::string key) { openKey = std::move(key); }
  void OnOpen() override;
  void OnClose() override;

  Ref<SceneObject> sectionTab;  // copied for each section
  Ref<Label> titleText, bodyText;

 protected:
  void OnInit() override;

 private:
  void ShowSection(const GuidanceData::Section& section);

  std::optional<SceneObjectCachePool> tabs;
  std::string openKey;
};

// The tutorial's button for the guide book, which lights up while a section is unread.
class GuidanceNoticeButton final : public Component {
  ENGINE_CLASS(GuidanceNoticeButton)

  Ref<SceneObject> highlight;

 protected:
  void OnCreate() override;
};

// What the tutorial wants done next, with a tick for what has been.
class GuidanceGoalList final : public Component {
  ENGINE_CLASS(GuidanceGoalList)

  void SetGoals(const std::vector<std::string>& goalKeys);
  void SetDone(int index);
  bool HasGoals() const { return rows && rows->UsedCount() > 0; }
  bool IsDone(int index) const;

  Ref<SceneObject> goalRow;  // copied for each goal

 private:
  std::optional<SceneObjectCachePool> rows;
  std::vector<bool> done;  // by goal
};

}  // namespace game
