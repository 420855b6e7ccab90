// Reads a movie with FFmpeg, which lives in a module of its own (`libduskmere_movie.so`, from `src/movie`),
// loaded at the first movie, so that the game's start maps none of its many libraries. The pictures are
// decoded one after the other as the clock reaches them; the sound track, which is short, is decoded whole
// when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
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
  // Null, with a warning in the log, when the file cannot be read as a movie or the module is missing.
  static std::unique_ptr<MovieDecoder> Open(const Path& path);
  static std::optional<MovieFacts> Probe(const Path& path);
  virtual ~MovieDecoder() = default;

  virtual const MovieFacts& Facts() const = 0;

  // Decodes up to the picture that is shown at `seconds` and writes it into `rgba`, bottom row first, four
  // bytes a pixel. Answers false, leaving `rgba` alone, when that picture is the one written last. Time runs
  // forward only: an earlier time than the last one asks for nothing.
  virtual bool DecodePictureAt(double seconds, std::vector<uint8_t>& rgba) = 0;
  // Whether the last picture has been decoded.
  virtual bool AtEnd() const = 0;

  // Empty when the file has no sound track.
  virtual MovieSound DecodeSound() = 0;
};

// What the game and the movie module hand each other.
struct MovieHost {
  void (*warn)(std::string_view message);
};

struct MovieModule {
  std::unique_ptr<MovieDecoder> (*open)(const Path& path);
  std::optional<MovieFacts> (*probe)(const Path& path);
};

inline constexpr const char* kMovieModuleFile = "libduskmere_movie.so";
inline constexpr const char* kMovieModuleEntry = "DuskmereMovieModule";
using MovieModuleEntry = const MovieModule* (*)(const MovieHost* host);

}  // namespace engine
