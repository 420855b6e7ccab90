#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace packager {

// Writes a movie file with FFmpeg, whose headers no other file of the packager sees: pictures one after
// another, then the whole sound track, then `Finish` gives the file's bytes.
class MovieEncoder {
 public:
  struct Settings {
    int width = 0;
    int height = 0;
    int frameRate = 0;
    int sampleRate = 0;  // 0: no sound track
  };

  explicit MovieEncoder(const Settings& settings);
  ~MovieEncoder();

  // Four bytes a pixel, top row first.
  void AddPicture(std::span<const uint8_t> rgba);
  // 16-bit stereo, the channels interleaved.
  void SetSound(std::span<const int16_t> samples);
  std::string Finish();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace packager
