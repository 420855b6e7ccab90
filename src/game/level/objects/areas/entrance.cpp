/*
 * Moves the player between lobby rooms once contact shows them walking through an entrance in its
 * set direction. Contacts refresh a short countdown that physics steps run down, and two positions
 * from an unbroken stay give the movement to judge. Entering then runs a callback, or swaps the
 * rooms and moves the player.
 */
#include "game/level/objects/areas/entrance.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "game/foundation/run_control.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr int kStepsThatAContactCounts = 2;

std::string F3(Vec3 v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }

}  // namespace

ENGINE_DESCRIBE(StartPlace) {
  type.Base<Component>();
  ENGINE_FIELD(mainLight);
}

ENGINE_DESCRIBE(Entrance) {
  type.Base<Component>();
  ENGINE_FIELDS(stayDirection, toPlace, toPos);
}

ENGINE_DESCRIBE(CampFire) {
  type.Base<Component>();
  ENGINE_FIELD(radius);
}

void StartPlace::Show(bool show) {
  Object().SetActive(show);
  RunControl* controller = RunControl::Current();
  if (show && controller) controller->SetUnitLightPoint(mainLight.Get());
}

void Entrance::OnStart() { fromPlace = GetComponentInParent<StartPlace>(); }

// Without this countdown, a position from an earlier visit could be compared with the present one.
void Entrance::OnFixedStep() { isLastFrameStay = std::max(isLastFrameStay - 1, 0); }

bool Entrance::IsTheRightWay(Vec3 from, Vec3 to) const {
  const Vec3 movement = to - from;
  // With stayDirection (1, 0), a move from x 3 to x 3.2 passes, while standing still gives 0 and
  // does not.
  if (stayDirection.x != 0) {
    LogInfo("{} {} {}", F3(from), F3(to), F3(movement));
    return movement.x * stayDirection.x > 0;
  }
  return movement.y * stayDirection.y > 0;
}

void Entrance::OnContact(const Contact& contact) {
  auto* player = GetEntity<PlayerEntity>(contact.other);
  if (player == nullptr || contact.phase == ContactPhase::Exit) return;
  // Both values are stored on Enter too, so the first Stay already has a position to compare with.
  const Vec3 from = std::exchange(lastStayPos, player->Position());
  const bool wasInside = std::exchange(isLastFrameStay, kStepsThatAContactCounts) > 0;
  if (contact.phase == ContactPhase::Stay && wasInside && IsTheRightWay(from, lastStayPos)) Enter(*player);
}

void Entrance::Enter(PlayerEntity& player) {
  if (Entered) return Entered();
  if (toPlace) {
    fromPlace->Show(false);
    toPlace->Show(true);
  }
  if (toPos) player.SetPosition(toPos->Position2D());
}

}  // namespace game
