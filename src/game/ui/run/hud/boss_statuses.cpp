/*
 * Keeps the boss bars of the HUD in step with the bosses in play. Notices arrive through the
 * subscription and start a new list or add to it; from then on OnFrame polls each boss for its
 * health. A boss that is gone or dead loses its bar on the next frame, and the content hides once
 * the list is empty.
 */
#include "game/ui/run/hud/boss_statuses.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/data/rows/role_rows.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/status_bar.h"

namespace game {
namespace {

// The HUD of the scene shows the bosses that the play names; without one nobody does.
const ListenerId kHearsHud = OnHudNotice.Subscribe([](const HudNotice& notice) {
  const UIIndex* hud = UIIndex::Instance();
  if (!hud || !hud->bossStatuses) return;
  if (const auto* shown = std::get_if<BossShownNotice>(&notice)) hud->bossStatuses->Show(shown->boss);
  if (const auto* added = std::get_if<BossAddedNotice>(&notice))
    hud->bossStatuses->AddBoss(added->boss, added->isSplit);
});

}  // namespace

ENGINE_DESCRIBE(BossStatuses) {
  type.Base<Component>();
  ENGINE_FIELDS(content, nameText, barTemplate);
}

void BossStatuses::Show(RoleEntity& boss) {
  // The list is emptied as well, so the duplicate test in AddBoss cannot turn away a boss that was
  // shown before.
  for (const Entry& entry : std::exchange(entries, {})) Destroy(&entry.bar->Object());
  AddBoss(boss, /*isSplit=*/false);
}

void BossStatuses::AddBoss(RoleEntity& boss, bool isSplit) {
  // A boss that is already listed keeps its one bar.
  if (std::ranges::any_of(entries, [&](const Entry& entry) { return entry.boss == &boss; })) return;
  const auto* monster = dynamic_cast<const EnemyEntity*>(&boss);
  // The name stays as it was for a split part, and for a boss without monster data.
  if (!isSplit && monster && monster->monsterData) nameText->SetText(monster->monsterData->NameML());
  SceneObject& bar = Instantiate(barTemplate->Object(), {.parent = barTemplate->GetTransform().Parent()});
  bar.SetActive(true);
  entries.push_back({&boss, bar.GetComponent<StatusBar>()});
}

void BossStatuses::OnFrame() {
  const auto hasFallen = [](const Entry& entry) {
    // The null test must come first, as the boss may have been destroyed since the last frame.
    return !entry.boss || entry.boss->IsTrash() || entry.boss->IsDead();
  };
  for (const Entry& entry : entries) {
    hasFallen(entry) ? Destroy(&entry.bar->Object()) : entry.bar->Set(entry.boss->Hp(), entry.boss->HpMax());
  }
  // Removed after the loop, since erasing inside it would break the iteration.
  std::erase_if(entries, hasFallen);
  content->SetActive(!entries.empty());
}

}  // namespace game
