#pragma once

#include "game/foundation/singleton.h"

namespace game {

enum class PassingMessage { None, OpenMenuSelectCharacters, FirstEndingGuidance };

// Messages that one scene leaves for the next.
class ScenePassingData : public SingletonClass<ScenePassingData> {
 public:
  void AddMessage(PassingMessage message) { messages.insert(message); }
  // Answers whether the message was there, and removes it.
  bool TryFetchMessage(PassingMessage message) { return messages.erase(message) > 0; }

 private:
  std::set<PassingMessage> messages;
};

}  // namespace game
