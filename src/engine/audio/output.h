#pragma once

#include <memory>
#include <unordered_map>

#include "engine/audio/audio.h"

namespace engine {

// The audio device, as a set of channels that each play one sound. Only the mixer uses it.
class AudioOutput {
 public:
  using Channel = unsigned;

  // Set up on the main thread before Open, which may then run on a worker. Null when the machine has no
  // device.
  static void PrepareToOpen();
  static std::unique_ptr<AudioOutput> Open();
  // The drivers' complaints since the last call, logged on the calling thread.
  static void LogDriverMessages();
  ~AudioOutput();

  // The channel is silent until it is given a gain and unpaused. 0 when the sound cannot be played.
  Channel Begin(const Sound& sound, bool loop, float startTime);
  // `pan` runs from -1, the left, to 1.
  static void Adjust(Channel channel, float gain, float pitch, float pan);
  static void SetPaused(Channel channel, bool paused);
  static bool HasEnded(Channel channel);
  static void End(Channel channel);

  // Reads the sound's samples into the device, unless they are there.
  void Prepare(const Sound& sound) { BufferOf(sound); }
  // Lets go of the sound's samples unless a channel still plays them.
  void Release(const Sound& sound);

 private:
  unsigned BufferOf(const Sound& sound);

  std::unordered_map<std::string, unsigned> buffers;  // By file.
};

}  // namespace engine
