/*
 * Builds a grid of movie cards from the character table, the wallet and the play statistics, and
 * presents the one that is picked. Each opening makes the items afresh and hands them to pooled
 * cells, so a card follows what is unlocked at that moment. A pick goes through PresentItem, which
 * answers a locked item with a message, sends a movie to PanelMovie and shows a still in a second
 * navigation layer. The item being presented is remembered, and stepping to the next or last one
 * starts from it.
 */
#include "game/services/screens/panel_gallery.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/screens/panel_movie.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// The level whose boss ends the fourth chapter, and with it the second ending.
constexpr int kFinalEndingLevel = 407;
// In a character's movie column 0 keeps the hero out of the gallery, this value gives a card that
// only answers with a message, and other values go by whether the hero is unlocked.
constexpr int kMovieNotYetMade = 2;
constexpr Color kLockedTint{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kUnknownCaption = "?";

std::shared_ptr<GalleryItemInfo> Movie(std::string caption, std::string path, GalleryItemState state) {
  auto item = std::make_shared<GalleryItemInfo>();
  item->name = std::move(caption);
  item->resType = ResType::Video;
  item->resPath = std::move(path);
  item->state = state;
  return item;
}

}  // namespace

ENGINE_DESCRIBE(GalleryElement) {
  type.Base<Component>();
  ENGINE_FIELDS(button, image, videoThumbnail, videoPlayObj, lockObj, nameText);
}

ENGINE_DESCRIBE(PanelGallery) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(elementPrefab, presentPanelObj, presentImage, presentLastButton, presentNextButton);
}

// A fixed thumbnail wins, and a still serves as its own. A movie's card is looked up on each call,
// so it follows the state: "EndingMovies/Ending1" gives "EndingMovies/Ending1_img" once unlocked
// and "EndingMovies/Ending1_img_gray" before.
const Sprite* GalleryItemInfo::GetThumbnail() {
  if (thumbnail) return thumbnail;
  if (!IsVideo()) return GetImage();
  image = ResourceManager::GetSprite(ResType::Video, resPath + (CanPresent() ? "_img" : "_img_gray"));
  return image;
}

const Sprite* GalleryItemInfo::GetImage() {
  // GetThumbnail keeps a movie's card in the same image field, so without this test that card
  // could be returned as a full picture.
  if (IsVideo()) return nullptr;
  if (!image) image = ResourceManager::GetSprite(resType, resPath);
  return image;
}

// Cells come from a pool and may have shown another item, so each part is set for both cases
// instead of only being switched on.
void GalleryElement::Init(std::shared_ptr<GalleryItemInfo> item) {
  info = std::move(item);
  const Sprite* picture = info->GetThumbnail();
  const bool canPresent = info->CanPresent();
  Image* shown = info->IsVideo() ? videoThumbnail.Get() : image.Get();
  Show(image, !info->IsVideo());
  Show(videoThumbnail, info->IsVideo());
  Show(videoPlayObj, info->IsVideo() && canPresent);
  if (shown) {
    shown->sprite = AssetRef<Sprite>(picture);
    // A movie without its picture shows a black card rather than a white one.
    shown->color = info->IsVideo() && !picture ? Color::Black() : Color::White();
  }
  // Runs after the white set above and replaces it for a locked still. A locked movie needs no
  // tint, as its card picture is already the grey one.
  if (image) image->color = canPresent ? Color::White() : kLockedTint;
  Show(lockObj, !canPresent);
  if (nameText) nameText->SetText(info->name);
}

std::vector<std::shared_ptr<GalleryItemInfo>> PanelGallery::GetGalleryElements() {
  std::vector<std::shared_ptr<GalleryItemInfo>> items;
  const IapUserData& wallet = UserDataManager::IAP();
  for (const CharacterData* character : DataManager::Instance().characterDataList) {
    if (!character || character->movie == 0) continue;
    // The unfinished state is tested first: a hero the wallet holds still gets ToBeCompleted while
    // its movie is not made.
    const GalleryItemState state = character->movie == kMovieNotYetMade      ? GalleryItemState::ToBeCompleted
                                   : wallet.CheckIsCharUnlock(character->id) ? GalleryItemState::Normal
                                                                             : GalleryItemState::ToBeUnlocked;
    items.push_back(Movie(MultiLanguageExtension::MLConnect(
                              character->NameML(), MultiLanguageExtension::MLWrapP(
                                                       MLString(MLKey::ui_gallery_introMovie).Value())),
                          "CharacterMovies/" + character->file, state));
  }
  // One recorded win with a character is enough for the first ending. Until then the caption is a
  // question mark, so the card does not give the ending away.
  const bool hasWon = Game::Statistics().QueryInt(RecordItem::CharacterWin) >= 1;
  items.push_back(Movie(hasWon ? MLString(MLKey::ui_gallery_endingMovie).Value() : kUnknownCaption,
                        "EndingMovies/Ending1",
                        hasWon ? GalleryItemState::Normal : GalleryItemState::ToBeUnlocked));
  const bool hasPassedFinal = GameFunctions::CheckHaveEverPassedLevel(kFinalEndingLevel);
  items.push_back(Movie(
      hasPassedFinal ? MLString(MLKey::ui_gallery_endingMovieFinal).Value() : kUnknownCaption,
      "EndingMovies/Ending2", hasPassedFinal ? GalleryItemState::Normal : GalleryItemState::ToBeUnlocked));
  return items;
}

void PanelGallery::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("gallery");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel);
  UINavigationLayer& present = CreateLayer("gallery present");
  present.ManualShowHint = true;
  // Showing and clearing the picture hang on the layer's own enter and exit, so leaving by Cancel
  // also forgets the presented item.
  present.onEnter = [this] { OnEnterPresentLayer(); };
  present.onExit = [this] { OnExitPresentLayer(); };
  present.BindCmd(InputCmd::Next, UIAction([this] { PresentNext(1); }), MLKey::ctrl_next);
  present.BindCmd(InputCmd::Last, UIAction([this] { PresentNext(-1); }), MLKey::ctrl_last);
  present.BindExitLayerCmd(InputCmd::Cancel);
  present.BindVirtualElement(presentLastButton.Get(), [this] { PresentNext(-1); });
  present.BindVirtualElement(presentNextButton.Get(), [this] { PresentNext(1); });
  presentLayer = &present;
  Show(presentPanelObj, false);
  if (elementPrefab) elementPool = std::make_shared<SceneObjectCachePoolSingle>(elementPrefab->Object());
}

void PanelGallery::OnOpen() {
  UIPanel::OnOpen();
  InitElements();
}

void PanelGallery::InitElements() {
  UINavigationLayer& layer = BaseLayer();
  // The layer and the list let go of the old cells before the pool is reset and hands them out
  // again; otherwise a reused cell would be bound twice.
  layer.ClearElements();
  elements.clear();
  if (!elementPool) return;
  elementPool->Reset();
  for (std::shared_ptr<GalleryItemInfo>& item : GetGalleryElements()) {
    auto* element = elementPool->GetOne().GetComponent<GalleryElement>();
    if (!element) continue;
    element->Init(std::move(item));
    elements.emplace_back(element);
    layer.BindElement(element->button.Get(), UIAction([this, cell = Ref<GalleryElement>(element)] {
                        if (cell) PresentElement(cell.Get());
                      }));
  }
}

void PanelGallery::PresentElement(GalleryElement* element) {
  if (element && element->info) PresentItem(element->info);
}

// Both locked states return before the presented item changes. Stepping onto a locked cell
// therefore shows its message and leaves the current item as the place to step from.
void PanelGallery::PresentItem(std::shared_ptr<GalleryItemInfo> item) {
  if (!item) return;
  UIController* ui = UIController::Instance();
  if (item->state == GalleryItemState::ToBeCompleted) {
    if (ui) ui->ShowSimpleMessageML(MLKey::ui_gallery_toBeCompletedMsg);
    return;
  }
  if (item->state == GalleryItemState::ToBeUnlocked) {
    if (ui) ui->ShowSimpleMessageML(MLKey::ui_gallery_toBeUnlockedMsg);
    return;
  }
  presentingItemInfo = item;
  if (item->IsVideo()) {
    PanelMovie::PlayMovie(item->resPath);
  } else if (presentLayer && !presentLayer->IsTopLayer()) {
    presentLayer->Enter();
  } else {
    // The picture layer is already on top, as when stepping from one still to the next, so only
    // the picture is swapped.
    OnEnterPresentLayer();
  }
}

void PanelGallery::OnEnterPresentLayer() {
  Show(presentPanelObj, true);
  if (!presentImage || !presentingItemInfo) return;
  presentImage->sprite = AssetRef<Sprite>(presentingItemInfo->GetImage());
  presentImage->SetNativeSize();
}

void PanelGallery::OnExitPresentLayer() {
  Show(presentPanelObj, false);
  if (presentImage) presentImage->sprite = {};
  // With no presented item PresentNext does nothing.
  presentingItemInfo.reset();
}

void PanelGallery::PresentNext(int offset) {
  if (!presentingItemInfo || elements.empty()) return;
  // Matched by pointer, not by path: an item from before the last InitElements is not found, and
  // the step is dropped.
  const auto current = std::ranges::find_if(
      elements, [&](const Ref<GalleryElement>& cell) { return cell && cell->info == presentingItemInfo; });
  if (current == elements.end()) return;
  const int count = static_cast<int>(elements.size());
  // The added count keeps the result from going negative. With 5 cells, -1 from cell 0 gives (-1 +
  // 5) % 5 = 4, and +1 from cell 4 gives 0.
  const int next = ((static_cast<int>(current - elements.begin()) + offset) % count + count) % count;
  if (elements[next]) PresentItem(elements[next]->info);
}

GalleryElement* PanelGallery::TakeElement() {
  return elementPool ? elementPool->GetOne().GetComponent<GalleryElement>() : nullptr;
}

}  // namespace game
