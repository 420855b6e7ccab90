/*
 * Lays out the 44 bytes at the start of a WAV file as a struct that can be copied to and from the
 * file as it is. For fills one in from a sound's figures, and Of checks a file by comparing its
 * header with the one For would give it.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

// The start of a plain 16-bit WAV file, the only kind that the packager writes. The samples follow it.
struct WaveHeader {
  static WaveHeader For(int channels, int sampleRate, size_t dataBytes) {
    // This size leaves out the first 8 bytes of the file: 1000 bytes of samples give 1036.
    return {.riffBytes = static_cast<uint32_t>(sizeof(WaveHeader) - 8 + dataBytes),
            .channels = static_cast<uint16_t>(channels),
            .sampleRate = static_cast<uint32_t>(sampleRate),
            .bytesPerSecond = static_cast<uint32_t>(sampleRate * channels * 2),
            .bytesPerFrame = static_cast<uint16_t>(channels * 2),
            .dataBytes = static_cast<uint32_t>(dataBytes)};
  }

  // Throws when the file is of any other kind.
  static WaveHeader Of(std::string_view start, size_t fileSize) {
    WaveHeader header;
    // A start that is too short leaves the defaults, whose sample rate of 0 is refused below.
    if (start.size() >= sizeof header) std::memcpy(&header, start.data(), sizeof header);
    const WaveHeader expected =
        For(header.channels == 2 ? 2 : 1, header.sampleRate, fileSize - sizeof header);
    if (header.sampleRate == 0 || std::memcmp(&header, &expected, sizeof header) != 0) {
      throw std::runtime_error("expected a 16-bit WAV file");
    }
    return header;
  }

  char riff[4] = {'R', 'I', 'F', 'F'};
  uint32_t riffBytes = 0;
  char format[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  uint32_t formatBytes = 16;
  uint16_t encoding = 1;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t bytesPerFrame = 0;
  uint16_t bitsPerSample = 16;
  char data[4] = {'d', 'a', 't', 'a'};
  uint32_t dataBytes = 0;
};

// The members add up to exactly 44 bytes, so there is no padding to upset memcpy or memcmp.
static_assert(sizeof(WaveHeader) == 44);

}  // namespace engine
