#pragma once

namespace game {

// Names a sound that AudioManager started. It is empty when nothing played, and harmless once the sound is
// over.
struct PlayingSound {
  explicit operator bool() const { return id != 0; }

  int id = 0;
  float clipLength = 0;  // seconds
};

}  // namespace game
