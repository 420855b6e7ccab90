// Reads a movie file with FFmpeg, whose headers no other file sees. The pictures are decoded one after the
// other as the clock reaches them; the sound track, which is short, is decoded whole when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

// What a file holds, read without decoding it.
struct MovieFacts {
  int width = 0;
  int height = 0;
  double length = 0;  // seconds
  double frameRate = 0;
  bool hasSound = false;
};

// The sound track as 16-bit samples, the channels interleaved.
struct MovieSound {
  std::vector<int16_t> samples;
  int channels = 2;
  int sampleRate = 0;
};

class MovieDecoder {
 public:
  // Null, with a warning in the log, when the file cannot be read as a movie.
  static std::unique_ptr<MovieDecoder> Open(const Path& path);
  static std::optional<MovieFacts> Probe(const Path& path);
  ~MovieDecoder();

  const MovieFacts& Facts() const;

  // Decodes up to the picture that is shown at `seconds` and writes it into `rgba`, bottom row first, four
  // bytes a pixel. Answers false, leaving `rgba` alone, when that picture is the one written last. Time runs
  // forward only: an earlier time than the last one asks for nothing.
  bool DecodePictureAt(double seconds, std::vector<uint8_t>& rgba);
  // Whether the last picture has been decoded.
  bool AtEnd() const;

  // Empty when the file has no sound track.
  MovieSound DecodeSound();

 private:
  struct State;
  explicit MovieDecoder(std::unique_ptr<State> state);

  std::unique_ptr<State> state;
};

}  // namespace engine
