#pragma once

#include "game/foundation/resources/res_type.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Button;
class Image;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class SceneObjectCachePoolSingle;

ENGINE_ENUM(GalleryItemState, Normal = 0, ToBeUnlocked = 1, ToBeCompleted = 2);

// One entry of the gallery: a movie, or a still picture.
struct GalleryItemInfo {
  bool CanPresent() const { return state == GalleryItemState::Normal; }
  bool IsVideo() const { return resType == ResType::Video; }
  // For a movie, its grey picture while it is locked.
  const Sprite* GetThumbnail();
  // None for a movie.
  const Sprite* GetImage();

  std::string name;
  const Sprite* thumbnail = nullptr;  // fixed; otherwise one is loaded
  ResType resType = ResType::Video;
  std::string resPath;
  GalleryItemState state = GalleryItemState::Normal;
  const Sprite* image = nullptr;  // loaded on first use
};

// A cell of the gallery's grid.
class GalleryElement final : public Component {
  ENGINE_CLASS(GalleryElement)

  void Init(std::shared_ptr<GalleryItemInfo> item);

  std::shared_ptr<GalleryItemInfo> info;
  Ref<Button> button;
  Ref<Image> image;
  Ref<Image> videoThumbnail;
  Ref<SceneObject> videoPlayObj;
  Ref<SceneObject> lockObj;
  Ref<Label> nameText;
};

// The grid of the game's movies: each hero's introduction and the two endings, locked until earned.
class PanelGallery final : public UIPanel {
  ENGINE_CLASS(PanelGallery)

  // The heroes' movies in the order of the characters' table, then the endings; built from live data.
  static std::vector<std::shared_ptr<GalleryItemInfo>> GetGalleryElements();

  void OnOpen() override;
  void InitElements();
  void PresentItem(std::shared_ptr<GalleryItemInfo> item);
  void PresentElement(GalleryElement* element);
  // Steps through the cells with wrap-around: +1 or -1.
  void PresentNext(int offset);
  void OnEnterPresentLayer();
  void OnExitPresentLayer();

  const std::vector<Ref<GalleryElement>>& Elements() const { return elements; }

  Ref<GalleryElement> elementPrefab;  // lies in the grid, hidden
  Ref<SceneObject> presentPanelObj;
  Ref<Image> presentImage;
  Ref<Button> presentLastButton;
  Ref<Button> presentNextButton;

 protected:
  void OnInit() override;

 private:
  GalleryElement* TakeElement();

  std::vector<Ref<GalleryElement>> elements;
  std::shared_ptr<SceneObjectCachePoolSingle> elementPool;
  UINavigationLayer* presentLayer = nullptr;
  std::shared_ptr<GalleryItemInfo> presentingItemInfo;
};

}  // namespace game
