// Making and freeing the registry builds the code of every table it holds, so that is done here, once.

#include "game/data/data_manager.h"

namespace game {

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

}  // namespace game
