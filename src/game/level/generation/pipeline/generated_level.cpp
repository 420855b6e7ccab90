/*
 * Gives a run's level generator as a GeneratedLevel, or null without a run.
 */
#include "game/foundation/generated_level.h"

#include "game/foundation/run_context.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {

GeneratedLevel* GeneratedLevel::Of(const RunContext* run) { return run ? run->LevelGenerator() : nullptr; }

}  // namespace game
