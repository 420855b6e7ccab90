// Making and freeing the registry builds the code of every table it holds, so that is done here, once.

#include "game/data/registry/tables.h"

namespace game {

DataManager::DataManager() : tables(std::make_unique<Tables>()) {}
DataManager::~DataManager() = default;

}  // namespace game
