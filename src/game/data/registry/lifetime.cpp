// Making and freeing the registry builds the code of every table it holds, so that is done here, once.

#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"

namespace game {

DataManager::DataManager() : tables(std::make_unique<Tables>()), runDraws(std::make_unique<RunDraws>()) {}
DataManager::~DataManager() = default;

}  // namespace game
