/*
 * Runs a chest from its hidden or locked state through opening to the throwing of its items. A
 * player's touch calls Open, which either starts the battle tied to the chest or runs the Opening
 * routine; that waits briefly and hands over to ThrowItems. Content is drawn lazily by
 * EnsureItems, so awards read beforehand match what is thrown. OnThrown records what has left the
 * chest, which lets GatherDiamonds stop the routines midway and finish the job without throwing
 * anything twice. The look, collider and visibility are reapplied whenever a view is mounted,
 * since the entity's state outlives its view.
 */
#include "game/level/objects/interactables/treasure_box_entity.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/item_data.h"
#include "game/data/records/rune_data.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/world/sprite/static_sprite.h"

namespace game {
namespace {

constexpr float kOpenVolume = 1.3f;
constexpr float kFlashVolume = 1.6f;
constexpr float kDropDelay = 0.5f;
constexpr float kDropInterval = 0.2f;
constexpr float kFineBoxThrow = 1.3f;       // times the usual force
constexpr float kPixelsPerWorldUnit = 100;  // of the sprite's rectangle

const AssetRef<Sprite>& ForLevel(const std::vector<AssetRef<Sprite>>& sprites, int level) {
  // A level beyond the list uses the last sprite: with three sprites, level 5 gives index 2. The
  // list must hold at least one.
  return sprites.at(Clamp(level, 0, static_cast<int>(sprites.size()) - 1));
}

ItemList DrawContent(int level, Usage include) {
  // Levels above kBossLevel draw from the boss chest's drop group, and negative ones from the
  // first.
  const int dropId = DataManager::DropIdTreasureBox[Clamp(level, 0, TreasureBoxEntity::kBossLevel)];
  return DataManager::Instance().TryGetDropItems(dropId, include);
}

}  // namespace

ENGINE_DESCRIBE(TreasureBoxStatus) {
  type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 9);
  ENGINE_FIELD(level).Key(14);
  ENGINE_FIELD(items).Key(15);
  ENGINE_FIELD(isOpen).Key(16);
  ENGINE_FIELD(isTriggerTreasure).Key(17);
  ENGINE_FIELD(isHide).Key(18);
  ENGINE_FIELD(haveShowOnMiniMap).Key(19);
}

ENGINE_DESCRIBE(TreasureBox) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(onSprites, offSprites, level, appearTime, onColor, offColor, cannotSell);
}

ENGINE_DESCRIBE(TreasureBoxEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> TreasureBox::CreateEntity() { return std::make_unique<TreasureBoxEntity>(); }

void TreasureBox::OnCreate() {
  BubbleObject::OnCreate();
  // Inactive children are searched too, because ApplyHide switches the collider's own object off.
  boxCollider2D = GetComponentInChildren<BoxCollider>(/*includeInactive=*/true);
}

void TreasureBoxEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  if (const auto* status = dynamic_cast<const TreasureBoxStatus*>(loadingStatus)) {
    level = status->level;
    items = status->items;
    isHide = status->isHide;
    IsOpen = status->isOpen;
    isTriggerTreasure = status->isTriggerTreasure;
  } else {
    // Without a chest status the level comes from the view or prefab, and items stay empty until
    // something draws them.
    level = Settings().level;
  }
  // Walking into it opens it: it is never offered, and shows no prompt.
  CanInteract = false;
}

std::shared_ptr<RenderObjectStatus> TreasureBoxEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<TreasureBoxStatus>(saving);
  BubbleEntity::GetSaveStatus(status);
  // Appear disables the chest during its fade, and the fade itself is not saved. Without this a
  // chest saved halfway through would load as disabled with nothing left to enable it.
  status->isEnable |= isAppearing;
  status->level = level;
  status->items = items;
  status->isOpen = IsOpen;
  status->isTriggerTreasure = isTriggerTreasure;
  status->isHide = isHide;
  return status;
}

void TreasureBoxEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  // SetLevel with the unchanged level serves to dress the new view: it sets the sprite, the
  // collider size and the open or shut look.
  SetLevel(level);
  ApplyHide();
}

void TreasureBoxEntity::SetLevel(int value) {
  level = value;
  if (OwnView()) {
    const TreasureBox& view = Settings();
    const AssetRef<Sprite>& closed = ForLevel(view.onSprites, level);
    view.spriteController->SetSprite(closed);
    // The collider follows the shut sprite even when the chest is open. A sprite of 80 by 60
    // pixels gives 0.8 by 0.6 world units.
    view.boxCollider2D->SetSize(closed->pixelSize / kPixelsPerWorldUnit);
  }
  ApplyLook();
  SetPoolObjectOutOfView(true);
}

const Sprite* TreasureBoxEntity::GetCurrentSprite() const {
  if (IsMounted())
    if (const auto* picture = dynamic_cast<const StaticSprite*>(Settings().spriteController.Get());
        picture && picture->spriteRenderer)
      return picture->spriteRenderer->sprite.Get();
  // With no view, or one whose picture is not a StaticSprite with a renderer, the shut sprite of
  // the level stands in, whether or not the chest is open.
  return ForLevel(Settings().onSprites, level).Get();
}

void TreasureBoxEntity::ApplyLook() {
  // An open chest is disabled. This happens even without a view, so the state is right before one
  // is mounted.
  SetEnable(!IsOpen);
  if (OwnView()) {
    const TreasureBox& view = Settings();
    view.spriteController->SetSprite(ForLevel(IsOpen ? view.offSprites : view.onSprites, level));
    // The block is fetched, changed and set again, so that its other properties are kept.
    const std::shared_ptr<PropertyBlock> block = view.spriteController->GetPropertyBlock();
    block->SetColor("_AddColor", IsOpen ? view.offColor : view.onColor);
    view.spriteController->SetPropertyBlock(*block);
  }
  MapRenderController* map = MapRenderController::Current();
  if (IsOpen && map) map->UpdateMiniMapTreasure(*this);
}

void TreasureBoxEntity::ApplyAddColor() {
  if (OwnView()) Settings().spriteController->SetColor(addColor);
}

void TreasureBoxEntity::ApplyHide() {
  if (OwnView() == nullptr) return;
  // The two child objects are switched and not the entity, which therefore goes on updating while
  // hidden.
  Settings().boxCollider2D->Object().SetActive(!isHide);
  Settings().spriteController->Object().SetActive(!isHide);
}

void TreasureBoxEntity::Hide() {
  isHide = true;
  ApplyHide();
}

void TreasureBoxEntity::Show() {
  isHide = false;
  ApplyHide();
  // CheckVisibleInMiniMap refuses a hidden chest, so the map has to be told once isHide is
  // cleared.
  GameFunctions::TryShowTreasureOnMiniMap(*this);
}

void TreasureBoxEntity::OnVisibleInMiniMap(bool) {
  GameFunctions::TryShowTreasureOnMiniMap(*this, /*force=*/true);
}

void TreasureBoxEntity::StopLockParticles() {
  // Only emission stops; particles already in the air live out their time.
  if (auto* particles = lockEffect ? lockEffect->GetComponentInChildren<ParticleSystem>() : nullptr)
    particles->StopEmitting();
}

void TreasureBoxEntity::ReadyUnlock() {
  // The particles are reached through lockEffect, so they must be stopped before the reference is
  // dropped.
  StopLockParticles();
  lockEffect = nullptr;
  isTriggerTreasure = false;
}

void TreasureBoxEntity::Appear(bool dontPlayAudio) {
  if (isHide) Show();
  // The chest cannot be opened while it fades in. FrameUpdate enables it again once the alpha
  // reaches 1.
  SetEnable(false);
  isAppearing = true;
  addColor = Color(1, 1, 1, 0);
  ApplyAddColor();
  LevelAccess::CreateEffect("TreasureAppear", Position());
  // The lock stays known until the battle's end readies the box.
  StopLockParticles();
  if (!dontPlayAudio) AudioManager::PlayRandomSfx(AudioUseType::DungeonTriggerTreasure, Position2D());
}

void TreasureBoxEntity::FrameUpdate() {
  BubbleEntity::FrameUpdate();
  if (!isAppearing) return;
  // With an appearTime of 2, each second adds 0.5 to the alpha. The cap makes it end at exactly 1,
  // which also ends the fade.
  addColor.a = std::min(addColor.a + Clock::DeltaTime() / Settings().appearTime, 1.0f);
  isAppearing = addColor.a < 1;
  ApplyAddColor();
  if (!isAppearing) SetEnable(true);
}

void TreasureBoxEntity::OnPlayerEnter(PlayerEntity& player) {
  BubbleEntity::OnPlayerEnter(player);
  Open();
}

void TreasureBoxEntity::Open() {
  if (IsOpen) return;
  if (!isTriggerTreasure) {
    // A touch after this finds IsOpen set, because Opening sets it before its first wait.
    opening = StartRoutine(Opening());
  } else if (RunControl::Current()->RoomTriggered(id, LevelAccess::Map()->PositionToPoint(Position2D()))) {
    // Disabling follows only if the room's battle was triggered; otherwise the chest stays as it
    // was and a later touch tries again. ReadyUnlock does not enable the chest, which is left to
    // the end of the fade begun by Appear.
    SetEnable(false);
    if (RenderObject* effect = LevelAccess::CreateEffect("LockingTreasure", Position()))
      lockEffect = &effect->Object();
  }
}

Routine TreasureBoxEntity::Opening() {
  IsOpen = true;
  LevelAccess::CreateEffect("TreasureOpening", Position());
  AudioManager::PlayRandomSfx(AudioUseType::TreasureBoxOpen, Position2D(), kOpenVolume);
  AudioManager::PlayRandomSfx(AudioUseType::TreasureBoxFlash, Position2D(), kFlashVolume);
  ApplyLook();
  co_await Seconds(kDropDelay);
  // The chest may have been discarded during the wait, and must then throw nothing.
  if (IsTrash()) co_return;
  ThrowItems(/*atOnce=*/false);
  co_await NextFrame();
}

void TreasureBoxEntity::ThrowItems(bool atOnce) {
  // The statistic and OnOpenCallback belong to the first call only. GatherDiamonds may call again
  // after a timed throw was cut short, and that must not count as another opening.
  const bool first = !std::exchange(hasStartedThrowing, true);
  if (first && level == kBossLevel) OnStatisticsNotice(CountNotice(RecordItem::PlayerOpenedLv3Treasure));
  EnsureItems();
  ItemList rest;
  // Items are compared by address, not by value, so two equal items in one chest are both thrown.
  for (const std::shared_ptr<ItemData>& item : items)
    if (std::ranges::find(thrownItems, item.get()) == thrownItems.end()) rest.push_back(item);
  const float force = level > 0 ? kFineBoxThrow : 0;
  if (atOnce) {
    for (ItemEntity* item : GameFunctions::DropSpecificItems(Position(), rest, force))
      if (item) OnThrown(*item);
  } else {
    // The throw goes on after this method returns, so the callback holds a Ref and does nothing if
    // the chest is gone by then.
    throwing = GameFunctions::DropSpecificItemsForTime(Position(), rest, force, kDropInterval,
                                                       [box = Ref(this)](ItemEntity& item) {
                                                         if (box) box->OnThrown(item);
                                                       });
  }
  // In the timed case this runs without waiting for the remaining items to be thrown.
  if (first && OnOpenCallback) OnOpenCallback(*this);
}

void TreasureBoxEntity::OnThrown(ItemEntity& item) {
  // thrown and thrownItems are filled in step: index i in both means the same throw.
  // GatherDiamonds relies on that to tell whether an entity still carries its item.
  thrown.emplace_back(&item);
  thrownItems.push_back(item.data.get());
  if (cannotSell || Settings().cannotSell) item.SetCannotSell();
  if (OnDropPerItem) OnDropPerItem(item);
}

void TreasureBoxEntity::GatherDiamonds(PlayerEntity& hero) {
  // A chest opened before the run was continued threw what it held then, and knows no more of it.
  if (!opening.IsRunning() && !hasStartedThrowing) return;
  // Both routines must stop before the rest is thrown, or they would go on to throw the same items
  // again. If two of five items are out, the call below throws the other three.
  opening.Stop();
  throwing.Stop();
  ThrowItems(/*atOnce=*/true);
  for (size_t i = 0; i < thrown.size(); ++i) {
    ItemEntity* item = thrown[i].Get();
    // A picked item's entity may carry another item by now.
    if (!item || item->IsTrash() || item->IsPicking() || item->data.get() != thrownItems[i]) continue;
    // Gold and other items are left lying. Diamonds already on their way to a hero were skipped
    // above through IsPicking.
    if (item->data->type == ItemType::Currency && item->data->usage == Usage::Diamond)
      item->Pick(&hero, /*showPick=*/false);
  }
}

void TreasureBoxEntity::Random() {
  LogInfo("TreasureBox Random {}", level);
  items = DrawContent(level, Usage::None);
}

void TreasureBoxEntity::RandomContains(Usage usage) {
  LogInfo("TreasureBox RandomContains {} {}", level, usage);
  items = DrawContent(level, usage);
}

void TreasureBoxEntity::EnsureItems() {
  // Content that has been drawn or loaded is kept, so repeated calls agree. A draw that came out
  // empty is repeated on the next call.
  if (items.empty()) Random();
}

std::vector<GamePropertyItem> TreasureBoxEntity::GetPersistentAwards() {
  EnsureItems();
  std::vector<GamePropertyItem> awards;
  int diamonds = 0;
  for (const std::shared_ptr<ItemData>& item : items) {
    if (item->type == ItemType::Currency && item->usage == Usage::Diamond) diamonds += item->value1;
    if (item->type == ItemType::Rune) awards.push_back(GamePropertyItem::FromRune(MakeRuneOf(*item)));
  }
  // The diamonds are merged into one entry at the front: piles of 3 and 5 with one rune give an
  // entry of 8, then the rune. A sum of zero adds no entry.
  if (diamonds != 0) awards.insert(awards.begin(), {GamePropertyType::Diamond, diamonds});
  return awards;
}

}  // namespace game
