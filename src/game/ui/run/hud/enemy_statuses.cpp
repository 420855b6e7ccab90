/*
 * Keeps a bar and effect icons in step with one role. Init binds the widget to its owner and
 * clears what an earlier one left; from then on Refresh polls the role each frame for its health
 * and whether to be seen.
 */
#include "game/ui/run/hud/enemy_statuses.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/roles/role/role_entity.h"
#include "game/ui/run/hud/buff_icon.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {
namespace {

constexpr float kClearance = 0.3f;  // between a role's edge and its bar, in world units

}  // namespace

ENGINE_DESCRIBE(EnemyStatuses) {
  type.Base<Component>();
  ENGINE_FIELDS(hpBar, iconRoot, iconTemplate, colors);
}

void EnemyStatuses::Init(RoleEntity& owner, bool show, Transform* anchor, bool dontShowHp) {
  role = &owner;
  // A reused widget can still hold icons, inactive ones too; they would otherwise show under the
  // new owner.
  for (BuffIcon* leftOver : iconRoot->GetComponentsInChildren<BuffIcon>(/*includeInactive=*/true))
    leftOver->End();
  auto& follower = Deref(GetComponent<UIAnchorToSceneObject>());
  // An owner of size 0.5 has its bar 0.8 above the point followed.
  follower.worldOffset = {0, owner.Size() + kClearance};
  follower.SetToAnchor(anchor ? &anchor->Object() : owner.mountedSceneObject.Get(), show);
  SetHpEnable(!dontShowHp);
  hpBar->Restart();
  Refresh();
}

void EnemyStatuses::SetColor(int index) {
  // An index outside the list leaves the colour as it was.
  if (index >= 0 && index < std::ssize(colors)) hpBar->fill->color = colors[index];
}

void EnemyStatuses::SetHpEnable(bool enable) { hpBar->Object().SetActive(enable); }

void EnemyStatuses::Show() { Object().SetActive(true); }

void EnemyStatuses::Hide() { Object().SetActive(false); }

// The icon destroys its own object once the effect ends, so the returned pointer must not be used
// after that.
BuffIcon* EnemyStatuses::ShowEffectIcon(EffectStatus& effect) {
  auto& icon = Deref(Instantiate(*iconTemplate, {.parent = iconRoot}).GetComponent<BuffIcon>());
  icon.Init(effect);
  return &icon;
}

// It fades rather than hides, so that it comes back by itself with a role that returns into view.
void EnemyStatuses::Refresh() {
  const bool isThere = role && !role->IsTrash() && role->IsMounted() && !role->IsDead() && !role->IsHide();
  Deref(GetComponent<CanvasGroup>()).alpha = isThere ? 1 : 0;
  if (isThere) hpBar->Set(role->Hp(), role->HpMax());
}

}  // namespace game
