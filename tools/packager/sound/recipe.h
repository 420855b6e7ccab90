// What a sound or a piece of music is made from. docs/formats/sound.md explains them to those who write them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"

namespace packager {

ENGINE_ENUM(Wave, Sine, Triangle, Saw, Square, Noise, Pluck);

// A value that glides from `from` to `to`, evenly to the ear, in `time` seconds or the layer's length.
struct Glide {
  ENGINE_RECORD(Glide)

  float from = 0;
  std::optional<float> to;
  float time = 0;
};

// One oscillator with its filters and envelope.
struct Layer {
  ENGINE_RECORD(Layer)

  Wave wave = Wave::Sine;
  Glide pitch{1};  // In hertz; in an instrument, a multiple of the note's.
  float volume = 1;
  float delay = 0;
  float attack = 0.002f;
  float decay = 0.2f;  // Seconds to fall by 60 dB, towards the sustain level.
  float sustain = 0;
  float release = 0.08f;  // Once the note ends.
  Glide lowPass;          // In hertz; 0 is off.
  Glide highPass;
  float resonance = 0.7f;
  float fmRatio = 0;
  Glide fmDepth;
  float vibratoRate = 5;
  float vibrato = 0;  // In semitones.
  float tremoloRate = 0;
  float drive = 0;
  int repeats = 1;
  float interval = 0;
};

struct SoundRecipe {
  ENGINE_RECORD(SoundRecipe)

  std::vector<Layer> layers;
  float peak = 0.7f;
  float reverb = 0.08f;
  float loop = 0;  // Its length, for one that loops.
};

struct Track {
  ENGINE_RECORD(Track)

  std::string instrument;
  std::string play;   // Names of patterns, each perhaps with "+semitones" and "*times".
  float step = 0.5f;  // In beats.
  float volume = 1;
  float pan = 0;
  float reverb = 0.3f;
  int transpose = 0;
};

struct MusicRecipe {
  ENGINE_RECORD(MusicRecipe)

  float bpm = 100;
  float beats = 0;
  bool loop = true;
  float loudness = 0.1f;  // Root mean square.
  engine::OrderedMap<std::string, std::string> patterns;
  std::vector<Track> tracks;
};

using Instruments = engine::OrderedMap<std::string, std::vector<Layer>>;

}  // namespace packager
