/*
 * Switches to the chosen hero, and otherwise ends each step of a skill check with a
 * std::logic_error that names the step.
 */
#include "game/devtools/tests/feature_checks.h"

#include "game/flow/game_controller.h"

namespace game::Quarn::Test {

namespace {
[[noreturn]] void NotWritten(std::string_view what) {
  throw std::logic_error(fmt::format("SkillUnitTestTask.{} is not implemented", what));
}
}  // namespace

void SkillUnitTestTask::SetInitialState(GameController& level) {
  // Comes before the throw, so the call has been made when the error arrives.
  level.ChangeCharacter(0, characterId);
  NotWritten("SetInitialState");
}
void SkillUnitTestTask::Run(GameController&) { NotWritten("Run"); }
void SkillUnitTestTask::ClearState(GameController&) { NotWritten("ClearState"); }

}  // namespace game::Quarn::Test
