/*
 * Governs how a skeleton sprite looks: property blocks, shader, material, skin, fades, shadow and
 * ghost trail. Blocks and fades meet in the renderer's properties, where a block that is set
 * replaces everything while a fade writes single values. The shadow and the trail are helpers that
 * InitShadow and InitTrail attach once. Before that, calls that change them do nothing, except
 * that SetShadowOffset stores its value for InitShadow to apply.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_setting.h"
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr int kShadowOrderAboveSkeleton = 100;
constexpr float kHiddenPartOffsetFactor = 10;

// Our renderers draw with one material, which one block reaches whole.
int SharedMaterialCount(const Renderer& /*renderer*/) { return 1; }

void SetOnEveryMaterial(Renderer& renderer, const PropertyBlock& block) { renderer.properties = block; }

}  // namespace

Renderer& SkeletonSprite::MainRenderer() const { return GetMeshRenderer(); }
Renderer* SkeletonSprite::ShadowRenderer() const { return GetShadowMeshRenderer(); }

Renderer& SkeletonSprite::GetMeshRenderer() const {
  if (!std::exchange(cachedMeshRenderer, true)) meshRenderer = &Animation();
  return Deref(meshRenderer.Get());
}

std::shared_ptr<PropertyBlock> SkeletonSprite::GetPropertyBlock() {
  // A copy of what the renderer holds now, so a caller can change one value and set the block back
  // without losing the others.
  return std::make_shared<PropertyBlock>(GetMeshRenderer().properties);
}

std::shared_ptr<PropertyBlock> SkeletonSprite::GetShadowPropertyBlock() {
  // Starts empty, unlike the main block, so setting it replaces whatever the shadow's renderer
  // held.
  return std::make_shared<PropertyBlock>();
}

void SkeletonSprite::SetPropertyBlock(const PropertyBlock& value) {
  // A filled list takes the place of the skeleton's own renderer, which then gets the block only
  // if it is listed.
  if (!renderersToSetProperty.empty()) {
    for (const Ref<Renderer>& each : renderersToSetProperty)
      if (each) each->properties = value;
    settedBlockMatCount = static_cast<int>(renderersToSetProperty.size());
  } else {
    SetOnEveryMaterial(GetMeshRenderer(), value);
    settedBlockMatCount = SharedMaterialCount(GetMeshRenderer());
  }
  settedBlock = std::make_shared<PropertyBlock>(value);
}

void SkeletonSprite::CheckSettedPropertyBlock() {
  if (!settedBlock || !renderersToSetProperty.empty()) return;
  Renderer& renderer = GetMeshRenderer();
  // After a set on the mesh renderer both counts are 1 and nothing is written again, which leaves
  // in place the values that a fade has put there since.
  if (SharedMaterialCount(renderer) == settedBlockMatCount) return;
  SetOnEveryMaterial(renderer, *settedBlock);
  settedBlockMatCount = SharedMaterialCount(renderer);
}

void SkeletonSprite::SetShadowPropertyBlock(const PropertyBlock& value) {
  if (Renderer* shadow = GetShadowMeshRenderer()) SetOnEveryMaterial(*shadow, value);
}

Renderer* SkeletonSprite::GetShadowMeshRenderer() const {
  if (cachedShadowMeshRenderer) return shadowMeshRenderer.Get();
  SkeletonShadow* shadow = shadowController.Get();
  // Null is not remembered, so a shadow attached or enabled later is still found. Once found, the
  // renderer is kept even if its parts are disabled afterwards.
  if (!shadow || !std::ranges::any_of(shadow->parts, &SkeletonShadow::Part::enabled)) return nullptr;
  cachedShadowMeshRenderer = true;
  shadowMeshRenderer = shadow;
  return shadow;
}

const Material* SkeletonSprite::GetShadowMeshMaterial() const {
  const Renderer* shadow = GetShadowMeshRenderer();
  return shadow ? &shadow->SharedMaterial() : nullptr;
}

void SkeletonSprite::SetShader(const AssetRef<Shader>& shader) {
  if (!shader) return;
  const RoleEntity* role = FindEntityInParent<RoleEntity>(this);
  LogInfo("set shader {} {}", shader.Address(), role ? role->Name() : "");
  if (!defaultMaterial) {
    const Transform* parent = skeleton ? skeleton->GetTransform().Parent() : nullptr;
    LogInfo("null mat{} {} {}", skeleton ? std::string_view(skeleton->Object().name) : "null", "",
            parent ? std::string_view(parent->Object().name) : "null");
    return;
  }
  // Giving the shader to a copy leaves the default material as it was, and ClearShader only has to
  // drop the override.
  const std::shared_ptr<Material> replacement = defaultMaterial->Copy();
  replacement->shader = shader;
  Animation().materialOverride = replacement;
}

void SkeletonSprite::ClearShader() {
  LogInfo("!11");
  Animation().materialOverride = nullptr;
}

void SkeletonSprite::SetMaterial(const AssetRef<Material>& material) {
  // Recorded at the first call, before anything is replaced, so that a null material brings it
  // back. This is a different member from the defaultMaterial that SetShader copies.
  if (!_defaultMaterial) _defaultMaterial = Animation().material;
  Animation().material = material ? material : *_defaultMaterial;
}

void SkeletonSprite::SetSkinName(std::string_view name) {
  SetSkinNameInMiddle(name);
  // This reset is the whole difference from SetSkinNameInMiddle, which changes the skin and leaves
  // the slots as they are.
  Animation().GetSkeleton().SetSlotsToSetupPose();
}

void SkeletonSprite::SetSkinNameInMiddle(std::string_view name) {
  Animation().GetSkeleton().SetSkinByName(name);
}

void SkeletonSprite::SetSkin(const Skin* skin) {
  Skeleton& body = Animation().GetSkeleton();
  // Taken once, at the first call. Every call composes from it afresh, so skins do not pile up,
  // and a null skin gives the basic look back.
  if (!basicSkin)
    basicSkin = std::make_unique<Skin>(body.CurrentSkin() ? *body.CurrentSkin() : body.Data().defaultSkin);
  Skin composed = *basicSkin;
  if (skin) {
    composed.name = skin->name;
    // Only names in the basic skin are walked. If that has head and arm and the given skin has arm
    // and hat, head stays, arm is replaced and hat is left out.
    for (auto& [name, attachment] : composed.attachments) {
      const Attachment* given = skin->Find(name);
      if (!given) continue;
      const Attachment basic = std::exchange(attachment, *given);
      // Between two regions the basic position is kept, so the new one sits where the old one did;
      // everything else comes from the given attachment.
      if (basic.IsRegion() && given->IsRegion()) attachment.offset.position = basic.offset.position;
    }
  }
  body.SetSkin(&composed);
}

// Adds to the present order at each call: 5 given twice makes 10, and -5 takes one of them back.
void SkeletonSprite::SetSortingOrderAdd(int add) { Animation().sortingOrder += add; }

void SkeletonSprite::ClearFade() {
  PropertyBlock& block = GetMeshRenderer().properties;
  // Asked before the base clears the fade, while the answer still concerns the fade that ran. A
  // plain fade writes no _FillPhase and needs none reset.
  if (IsStrongFade()) block.SetFloat("_FillPhase", 0);
  block.SetFloat("_Alpha", 1);
  ObjectSprite::ClearFade();
}

void SkeletonSprite::CheckFade() {
  const std::optional<FadeLook> look = AdvanceFade();
  if (!look) return;
  // Written into the live block, not a copy, so the renderer's other properties survive the fade.
  PropertyBlock& block = GetMeshRenderer().properties;
  block.SetFloat("_Alpha", look->alpha);
  if (look->fill) {
    block.SetColor("_FillColor", Color::White().WithAlpha(*look->fill));
    block.SetFloat("_FillPhase", *look->fill);
  }
  // Written on every frame of a fade, so it is formatted in place rather than into a new string.
  const Transform* parent = GetTransform().Parent();
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), "{} SetPropertyBlock {}",
                 parent ? std::string_view(parent->Object().name) : "null",
                 block.IsEmpty() ? "True" : "False");
  WriteLog(LogLevel::Info, std::string_view(line.data(), line.size()));
}

void SkeletonSprite::InitShadow() {
  if (!createShadow || shadowController) return;
  int lastHiddenPart = -1;
  if (!shadowHideUnderSlot.empty()) {
    skeleton->SeparateAtSlots(shadowHideUnderSlot);
    const std::vector<std::string> separators = skeleton->SeparatorSlotNames();
    const auto exact = std::ranges::find(separators, shadowHideUnderSlot);
    // The slot's place among the separators is also the number of the last part to hide: a match
    // at 1 disables parts 0 and 1. Without an exact match it stays -1 and no part is disabled.
    if (exact != separators.end()) lastHiddenPart = static_cast<int>(exact - separators.begin());
  }

  const GameSetting& setting = *DataManager::Instance().gameSetting;
  SkeletonShadow& shadow = SkeletonShadow::Attach(*skeleton);
  shadowController = &shadow;
  shadow.color = setting.roleShadowColor;
  shadow.sortingLayer = "RoleShadow";
  shadow.sortingOrder = shadowSortingOrder >= 1 ? shadowSortingOrder : setting.roleShadowSortingOrder;
  if (setting.roleShadowShader) shadow.OwnMaterial().shader = setting.roleShadowShader;
  for (int part = 0; part <= lastHiddenPart; ++part) shadow.parts.at(part).enabled = false;
  // Hands the stored offset to the new parts. It has to follow the loop above, because a part's
  // offset depends on whether it is enabled.
  SetShadowOffset(ShadowOffset());
}

void SkeletonSprite::SetShadowOffset(float value) {
  ObjectSprite::SetShadowOffset(value);
  // The value is stored by now, so a shadow attached later still gets it. At 0.5 an enabled part
  // goes to -0.5 and a disabled one to -5.
  if (!shadowController) return;
  // A hidden part is kept well out of sight.
  for (SkeletonShadow::Part& part : shadowController->parts)
    part.offset = {0, part.enabled ? -value : -kHiddenPartOffsetFactor * value, 0};
}

void SkeletonSprite::PlaceShadow(bool force) {
  // Only passes the update on to the sub-sprites; this sprite's own shadow parts have their
  // offsets from SetShadowOffset.
  for (ObjectSprite* sub : subSprites) {
    if (sub) sub->UpdateShadow(force);
  }
}

void SkeletonSprite::HideShadow() {
  // Acts on the controller as a whole and not on the flags of its parts, which InitShadow uses to
  // hide what lies below a slot.
  if (shadowController) shadowController->SetEnabled(false);
}

void SkeletonSprite::ShowShadow() {
  if (shadowController) shadowController->SetEnabled(true);
}

void SkeletonSprite::SetShadowSortingLayer(std::string_view name, std::optional<int> order) {
  if (!shadowController) return;
  shadowController->sortingLayer = name;
  // Without an order, it is reckoned from the sprite's order at this moment: 20 gives 120. Later
  // changes to the sprite's order are not followed.
  shadowController->sortingOrder = order.value_or(Animation().sortingOrder + kShadowOrderAboveSkeleton);
}

void SkeletonSprite::SetShadowSortingOrderAdd(int add) {
  if (shadowController) shadowController->sortingOrder += add;
}

void SkeletonSprite::InitTrail() {
  // Repeated calls keep the first trail and the look it was given.
  if (trailController) return;
  const GameSetting::RoleTrailRendering& look = DataManager::Instance().gameSetting->roleTrailRender;
  trailController = &SkeletonGhostTrail::Attach(Animation());
  trailController->color = look.color;
  trailController->gradient = look.gradient;
  trailController->sortingLayer = "Alive";
  trailController->sortingOrder = look.sortingOrder;
  if (look.shader) trailController->OwnMaterial().shader = look.shader;
}

void SkeletonSprite::StartTrail(Vec2 fromPos) {
  if (trailController) trailController->ShowFrom(fromPos);
}

void SkeletonSprite::ManuallyRecordTrail() {
  if (trailController) trailController->RecordPose();
}

void SkeletonSprite::ResetTrail() {
  if (trailController) trailController->Clear();
}

}  // namespace game
