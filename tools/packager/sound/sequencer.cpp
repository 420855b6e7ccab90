/*
 * Renders a written piece into two channels. `Perform` takes each track through `ReadTrack`, which
 * unrolls its pattern names into notes counted in steps, and `PlayTrack`, which synthesizes the
 * notes and mixes them at their times. The tracks then share one hall, whose echoes are added
 * before a loop is folded. Unknown names, and tracks that do not fill the piece evenly, throw.
 */
#include "packager/sound/sequencer.h"

#include <cmath>
#include <map>
#include <regex>

#include "engine/core/maths.h"
#include "engine/core/strings.h"

namespace packager {
namespace {

constexpr float kHallSeconds = 2.6f;
constexpr int kConcertA = 69;
constexpr float kSoftNote = 0.5f;

struct Note {
  int key = kConcertA;
  int start = 0;  // In steps.
  int length = 1;
  float volume = 1;
};

// Drops bar lines and the empty words that doubled spaces leave, so that neither takes up a step.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words = engine::Split(text, ' ');
  std::erase_if(words, [](const std::string& word) { return word.empty() || word == "|"; });
  return words;
}

// "C4" is 60; "x" is a drum's stroke.
int KeyOf(const std::string& name) {
  static const std::regex kNote("([A-G])([#b]?)([0-8])");
  constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};
  std::smatch match;
  if (name == "x") return kConcertA;
  if (!std::regex_match(name, match, kNote)) throw std::runtime_error("there is no note " + name);
  // The match above keeps the index within the table and the last character a digit. "Bb3" is 11 -
  // 1 + 12 * 4 = 58.
  return kSemitones[name[0] - 'A'] + (match[2] == "#") - (match[2] == "b") + 12 * (name.back() - '0' + 1);
}

// Appends a pattern's notes and answers the step after its end.
int ReadPattern(std::string_view pattern, int transpose, int step, std::vector<Note>& notes) {
  for (const std::string& word : Words(pattern)) {
    // "C4+E4_:2" adds two notes at the same step, both 2 steps long, E4 at half volume, and moves
    // on by 2. A "." adds nothing but still takes its length.
    const std::vector<std::string> chordAndLength = engine::Split(word, ':');
    const int length = chordAndLength.size() > 1 ? std::stoi(chordAndLength[1]) : 1;
    for (std::string name : engine::Split(chordAndLength[0], '+')) {
      const bool isSoft = name.ends_with('_');
      if (isSoft) name.pop_back();
      if (name != ".") notes.push_back({KeyOf(name) + transpose, step, length, isSoft ? kSoftNote : 1});
    }
    step += length;
  }
  return step;
}

// A track that is shorter than the piece goes round again.
std::vector<Note> ReadTrack(const Track& track, const MusicRecipe& music) {
  static const std::regex kUse(R"((\w+)([+-]\d+)?(?:\*(\d+))?)");
  const int steps = engine::RoundToInt(music.beats / track.step);
  std::vector<Note> notes;
  for (int step = 0; step < steps;) {
    const int roundStart = step;
    for (const std::string& word : Words(track.play)) {
      std::smatch use;
      const std::string* pattern = std::regex_match(word, use, kUse) ? music.patterns.Find(use[1]) : nullptr;
      if (!pattern) throw std::runtime_error("there is no pattern " + word);
      for (int left = use[3].matched ? std::stoi(use[3]) : 1; left > 0; --left) {
        step = ReadPattern(*pattern, track.transpose + (use[2].matched ? std::stoi(use[2]) : 0), step, notes);
      }
    }
    // With 16 beats in steps of 0.5 there are 32 steps: a round of 8 plays four times, one of 12
    // throws. A round without steps must throw too, or the loop would never end.
    if (step == roundStart || steps % (step - roundStart) != 0) {
      throw std::runtime_error(
          fmt::format("\"{}\" has {} steps, which do not fill {}", track.play, step - roundStart, steps));
    }
  }
  return notes;
}

Samples PlayTrack(const Track& track, const MusicRecipe& music, const Instruments& instruments) {
  const std::vector<Layer>* layers = instruments.Find(track.instrument);
  if (!layers) throw std::runtime_error("there is no instrument " + track.instrument);
  const float stepSeconds = track.step * 60 / music.bpm;
  std::map<std::pair<int, int>, Samples> played;  // By key and length: music repeats itself.
  Samples samples;
  for (const Note& note : ReadTrack(track, music)) {
    // Volume is not part of the key because it is applied while mixing: soft and full notes share
    // one sound.
    Samples& sound = played[{note.key, note.length}];
    if (sound.empty())
      sound = Synthesize(*layers, 440 * std::exp2((note.key - kConcertA) / 12.0f), note.length * stepSeconds);
    // Counted from the start of the piece, so that rounding does not add up from note to note.
    MixInto(samples, sound, static_cast<size_t>(double(note.start) * stepSeconds * kSampleRate), note.volume);
  }
  return samples;
}

}  // namespace

std::array<Samples, 2> Perform(const MusicRecipe& music, const Instruments& instruments) {
  std::array<Samples, 2> channels;
  Samples intoHall;
  for (const Track& track : music.tracks) {
    const Samples samples = PlayTrack(track, music, instruments);
    const engine::Vec2 balance = engine::DirectionOf(45 * (track.pan + 1));
    for (int side : {0, 1}) MixInto(channels[side], samples, 0, track.volume * balance[side]);
    MixInto(intoHall, samples, 0, track.volume * track.reverb);
  }
  for (int side : {0, 1}) {
    // Folding comes after the hall, so that echoes past the end also return to the beginning.
    MixInto(channels[side], Reverberate(intoHall, kHallSeconds, side), 0, 1);
    if (music.loop)
      FoldIntoLoop(channels[side], static_cast<size_t>(double(music.beats) * 60 / music.bpm * kSampleRate));
  }
  return channels;
}

}  // namespace packager
