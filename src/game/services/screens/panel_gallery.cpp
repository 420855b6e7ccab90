#include "game/services/screens/panel_gallery.h"

#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

namespace game {

ENGINE_DESCRIBE(GalleryElement) {
  type.Base<Component>();
  ENGINE_FIELDS(button, image, videoThumbnail, videoPlayObj, lockObj, nameText);
}

ENGINE_DESCRIBE(PanelGallery) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(elementPrefab, elementRoot, presentPanelObj, presentImage, presentLastButton,
                presentNextButton);
}

const Sprite* GalleryItemInfo::GetThumbnail() { Unwritten("GalleryItemInfo::GetThumbnail"); }
const Sprite* GalleryItemInfo::GetImage() { Unwritten("GalleryItemInfo::GetImage"); }
void GalleryElement::Init(std::shared_ptr<GalleryItemInfo>) { Unwritten("GalleryElement::Init"); }
std::vector<std::shared_ptr<GalleryItemInfo>> PanelGallery::GetGalleryElements() {
  Unwritten("PanelGallery::GetGalleryElements");
}
void PanelGallery::OnInit() {}
void PanelGallery::OnOpen() { Unwritten("PanelGallery::OnOpen"); }
void PanelGallery::InitElements() { Unwritten("PanelGallery::InitElements"); }
void PanelGallery::PresentItem(std::shared_ptr<GalleryItemInfo>) { Unwritten("PanelGallery::PresentItem"); }
void PanelGallery::PresentElement(GalleryElement*) { Unwritten("PanelGallery::PresentElement"); }
void PanelGallery::PresentNext(int) { Unwritten("PanelGallery::PresentNext"); }
void PanelGallery::OnEnterPresentLayer() { Unwritten("PanelGallery::OnEnterPresentLayer"); }
void PanelGallery::OnExitPresentLayer() { Unwritten("PanelGallery::OnExitPresentLayer"); }
GalleryElement* PanelGallery::TakeElement() { Unwritten("PanelGallery::TakeElement"); }

}  // namespace game
