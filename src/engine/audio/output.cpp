#include "engine/audio/output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdlib>
#include <mutex>

#include "engine/assets/assets.h"
#include "engine/audio/wave.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The sound library's own complaints, such as a machine without a sound card, go to the log as notes. They
// come on whichever thread talks to the device, so they wait here for the main thread.
std::mutex driverMessagesLock;
std::vector<std::string> driverMessages;

void NoteSoundLibraryMessage(const char* file, int line, const char* /*function*/, int /*error*/,
                             const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  const std::scoped_lock locked(driverMessagesLock);
  driverMessages.push_back(fmt::format("{} ({}:{})", text, file, line));
}

}  // namespace

void AudioOutput::PrepareToOpen() {
  // Without a device the game plays silent, and says so once; the probing of each driver stays quiet.
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  snd_lib_error_set_handler(&NoteSoundLibraryMessage);
}

void AudioOutput::LogDriverMessages() {
  std::vector<std::string> messages;
  {
    const std::scoped_lock locked(driverMessagesLock);
    messages.swap(driverMessages);
  }
  for (const std::string& message : messages) LogInfo("sound device: {}", message);
}

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  alDistanceModel(AL_NONE);
  return std::make_unique<AudioOutput>();
}

AudioOutput::~AudioOutput() {
  for (const auto& [file, buffer] : buffers) alDeleteBuffers(1, &buffer);
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = alcGetContextsDevice(context);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

unsigned AudioOutput::BufferOf(const Sound& sound) {
  const auto [entry, isNew] = buffers.try_emplace(sound.file, 0);
  if (!isNew) return entry->second;
  if (sound.samples) {
    alGenBuffers(1, &entry->second);
    alBufferData(entry->second, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 sound.samples->data(), static_cast<ALsizei>(sound.samples->size() * sizeof(int16_t)),
                 sound.sampleRate);
    return entry->second;
  }
  Guarded(sound.file, [&] {
    const std::string file = Assets::ReadPackagedFile(sound.file);
    const WaveHeader header = WaveHeader::Of(file, file.size());
    alGenBuffers(1, &entry->second);
    alBufferData(entry->second, header.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 file.data() + sizeof header, header.dataBytes, header.sampleRate);
  });
  return entry->second;
}

void AudioOutput::Release(const Sound& sound) {
  const auto found = buffers.find(sound.file);
  if (found == buffers.end()) return;
  alGetError();
  if (found->second) alDeleteBuffers(1, &found->second);
  // A buffer that a channel holds cannot go: it stays for the next time.
  if (alGetError() == AL_NO_ERROR) buffers.erase(found);
}

AudioOutput::Channel AudioOutput::Begin(const Sound& sound, bool loop, float startTime) {
  const unsigned buffer = BufferOf(sound);
  Channel channel = 0;
  if (buffer) alGenSources(1, &channel);
  if (!channel) return 0;
  alSourcei(channel, AL_BUFFER, buffer);
  alSourcei(channel, AL_LOOPING, loop);
  alSourcei(channel, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(channel, AL_SEC_OFFSET, startTime);
  return channel;
}

void AudioOutput::Adjust(Channel channel, float gain, float pitch, float pan) {
  alSourcef(channel, AL_GAIN, gain);
  alSourcef(channel, AL_PITCH, pitch);
  alSource3f(channel, AL_POSITION, pan, 0, -2);  // In front, so that no sound is in one ear only.
}

void AudioOutput::SetPaused(Channel channel, bool paused) {
  paused ? alSourcePause(channel) : alSourcePlay(channel);
}

bool AudioOutput::HasEnded(Channel channel) {
  ALint state = AL_STOPPED;
  alGetSourcei(channel, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

void AudioOutput::End(Channel channel) { alDeleteSources(1, &channel); }

}  // namespace engine
