/*
 * Draws numbers and identifiers from three separate generators, so that drawing for looks or for
 * an identifier never shifts the game's sequence. SeedAll sets the identifier generator from the
 * given entropy, then draws the seeds of the other two from it. Ranges turn the words of NextWord
 * into values, unless scripted draws are waiting, which are used up first.
 */
#include "engine/core/random.h"

#include <random>

#include "engine/core/exchange_id.h"

namespace engine {
namespace {

RandomGenerator gameGenerator;
RandomGenerator looksGenerator;
RandomGenerator guidGenerator;
std::array<uint32_t, 4> exchangeSalt{};

// Spreads a counter over all bits, so that neighbouring seeds have nothing in common.
uint32_t Scramble(uint32_t word) {
  word = (word ^ (word >> 16)) * 0x85ebca6b;
  word = (word ^ (word >> 13)) * 0xc2b2ae35;
  return word ^ (word >> 16);
}

}  // namespace

RandomGenerator::RandomGenerator(int seed) { Seed(seed); }

void RandomGenerator::Seed(int seed) {
  auto counter = static_cast<uint32_t>(seed);
  // Scramble maps different inputs to different words, and the four counters differ, so at most
  // one word is zero and the state is never all zeros.
  for (uint32_t* word : {&state.s0, &state.s1, &state.s2, &state.s3}) *word = Scramble(counter += 0x9e3779b9);
}

void RandomGenerator::SetState(const State& words) {
  state = words;
  if (state == State{}) Seed(0);  // All zeros would stay so for ever.
}

uint32_t RandomGenerator::NextWord() {
  const uint32_t t = state.s0 ^ (state.s0 << 11);
  state = {state.s1, state.s2, state.s3, state.s3 ^ (state.s3 >> 19) ^ t ^ (t >> 8)};
  return state.s3;
}

int RandomGenerator::Range(int min, int max) {
  // Equal bounds use up neither a word nor a scripted value, so the sequence stays where it was.
  if (min == max) return min;
  // The bound itself is left out from either side: 0 to 10 ends at 9, and 5 to 2 gives 5, 4 or 3.
  const int last = min < max ? max - 1 : max + 1;
  if (!script.empty()) return Clamp(TruncateToInt(TakeScripted()), std::min(min, last), std::max(min, last));
  const uint64_t span = std::abs(int64_t{max} - min);
  // The high half of the 64-bit product scales the word to the span: the word 0x80000000 with a
  // span of 10 gives 5.
  const auto offset = static_cast<int64_t>(NextWord() * span >> 32);
  return static_cast<int>(min < max ? min + offset : min - offset);
}

float RandomGenerator::Range(float min, float max) {
  constexpr uint32_t kSteps = (1 << 24) - 1;
  const double drawn =
      script.empty() ? min + (double{max} - min) * (NextWord() >> 8) / kSteps : TakeScripted();
  return Clamp(static_cast<float>(drawn), std::min(min, max), std::max(min, max));
}

Vec2 RandomGenerator::InsideUnitCircle() {
  const float angle = Range(0.0f, 360.0f);
  // The root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, whose circle is
  // a quarter of the whole.
  return DirectionOf(angle) * std::sqrt(Value());
}

void RandomGenerator::Script(std::initializer_list<double> draws) { script.assign(draws); }

double RandomGenerator::TakeScripted() {
  // Both callers check that the script is not empty, since front() needs an element.
  const double draw = script.front();
  script.pop_front();
  return draw;
}

RandomGenerator& Random::Game() { return gameGenerator; }
RandomGenerator& Random::Looks() { return looksGenerator; }

namespace {

std::string FormatGuid(const std::array<uint32_t, 4>& words) {
  // The fixed 4 marks a version 4 GUID, and 0x8000 over a 14-bit value makes the fourth group
  // start with 8, 9, a or b.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", words[0], words[1] >> 16, words[1] & 0xfff,
                     0x8000 | words[2] >> 18, words[2] & 0xffff, words[3]);
}

std::array<uint32_t, 4> DrawGuidWords() {
  std::array<uint32_t, 4> words;
  for (uint32_t& word : words) word = guidGenerator.NextWord();
  return words;
}

}  // namespace

std::string Random::NewGuid() { return FormatGuid(DrawGuidWords()); }

std::string NewExchangeId() {
  std::array<uint32_t, 4> words = DrawGuidWords();
  for (size_t i = 0; i < words.size(); ++i) words[i] ^= exchangeSalt[i];
  return FormatGuid(words);
}

void Random::SeedAll(const RandomGenerator::State& entropy) {
  // Must come before the two seeds below, which are drawn from this generator.
  guidGenerator.SetState(entropy);
  // The start's own salt: a seed repeats the generator's words, the system's entropy never.
  std::random_device device;
  exchangeSalt = {device(), device(), device(), device()};
  gameGenerator.Seed(static_cast<int>(guidGenerator.NextWord()));
  looksGenerator.Seed(static_cast<int>(guidGenerator.NextWord()));
}

}  // namespace engine
