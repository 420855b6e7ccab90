/*
 * Builds sounds by calculation alone. `Synthesize` renders each repeat of each layer, block by
 * block, through an oscillator, an optional drive, the filters and an envelope, and mixes the
 * results at their offsets. Reverb and loop folding are separate passes over finished samples, in
 * the order the caller chooses. Oscillators and filters carry state between samples, so each
 * rendered layer gets its own.
 */
#include "packager/sound/synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace packager {
namespace {

constexpr float kTau = 2 * engine::kPi;
constexpr float kSampleTime = 1.0f / kSampleRate;
constexpr float kSixtyDecibels = 6.9f;  // ln(1000)
// Pitch and filters move this many samples at a time.
constexpr size_t kBlock = 16;

// Equal times give equal ratios: 100 to 400 passes 200 halfway. Both ends are lifted off zero for
// the sake of the ratio, but a glide without `to` can still answer 0.
float ValueAt(const Glide& glide, float time, float length) {
  if (!glide.to) return glide.from;
  constexpr float kNearlyZero = 1e-3f;
  const float from = std::max(glide.from, kNearlyZero);
  const float progress = engine::Clamp01(time / (glide.time > 0 ? glide.time : length));
  return from * std::pow(std::max(*glide.to, kNearlyZero) / from, progress);
}

// A state-variable filter, which stays stable however fast its cutoff moves.
class Filter {
 public:
  // `tan` runs off to infinity at half the sample rate, so the cutoff stops at 0.45 of it, 14,400
  // Hz. `resonance` must not be 0. The state is kept, so a filter can be retuned in mid-sound.
  void Tune(float cutoff, float resonance) {
    gain = std::tan(engine::kPi * std::min(cutoff * kSampleTime, 0.45f));
    damping = 1 / resonance;
  }

  float LowPass(float input) { return Step(input).first; }
  float HighPass(float input) { return Step(input).second; }

 private:
  std::pair<float, float> Step(float input) {
    const float high = (input - (damping + gain) * first - second) / (1 + gain * (damping + gain));
    const float band = gain * high + first;
    const float low = gain * band + second;
    first = band + gain * high;
    second = low + gain * band;
    return {low, high};
  }

  float gain = 0, damping = 1, first = 0, second = 0;
};

class Oscillator {
 public:
  Oscillator(const Layer& layer, int seed) : layer(layer), noise(seed) {}

  float Next(float hertz, float fmDepth) {
    const float step = hertz * kSampleTime;
    phase = Fraction(phase + step);
    fmPhase = Fraction(fmPhase + step * layer.fmRatio);
    switch (layer.wave) {
      case Wave::Sine: return std::sin(kTau * phase + (fmDepth > 0 ? fmDepth * std::sin(kTau * fmPhase) : 0));
      case Wave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
      case Wave::Saw: return Saw(phase, step);
      case Wave::Square: return Saw(phase, step) - Saw(Fraction(phase + 0.5f), step);
      case Wave::Noise: return noise.Range(-1.0f, 1.0f);
      case Wave::Pluck: return Pluck(hertz);
    }
    return 0;
  }

 private:
  static float Fraction(float value) { return value - std::floor(value); }

  // With its jump rounded off, or high notes would alias.
  static float Saw(float at, float step) {
    // Both sides of the jump are bent to meet at 0: -1 + 1 at phase 0, and 1 - 1 just before phase
    // 1.
    if (at < step) return 2 * at - 1 + engine::Square(1 - at / step);
    if (at > 1 - step) return 2 * at - 1 - engine::Square(1 + (at - 1) / step);
    return 2 * at - 1;
  }

  // A string: one period of noise that goes round and round, a little smoother each time.
  float Pluck(float hertz) {
    // At 440 Hz a period is 72.73 samples. The averaging below delays by half a sample, which is
    // taken off here: 72.23, or 72 whole ones and a fraction to interpolate.
    const float period = std::max(kSampleRate / hertz - 0.5f, 2.0f);
    const auto whole = static_cast<size_t>(period);
    const size_t now = string.size();
    if (now < whole + 2) return string.emplace_back(noise.Range(-1.0f, 1.0f));
    const auto delayed = [&](size_t by) {
      return std::lerp(string[now - by], string[now - by - 1], period - whole);
    };
    return string.emplace_back((delayed(whole) + delayed(whole + 1)) / 2);
  }

  const Layer& layer;
  engine::RandomGenerator noise;
  float phase = 0, fmPhase = 0;
  Samples string;
};

// `attack`, `decay` and `release` are divisors and must be above 0. The release is squared:
// halfway through it, a quarter of the level is left.
float Envelope(const Layer& layer, float time, float held) {
  const float falling = std::exp(-kSixtyDecibels * std::max(time - layer.attack, 0.0f) / layer.decay);
  const float level = std::min(time / layer.attack, 1.0f) * std::lerp(layer.sustain, 1.0f, falling);
  const float tremolo = layer.tremoloRate > 0 ? 0.6f + 0.4f * std::cos(kTau * layer.tremoloRate * time) : 1;
  return level * tremolo * engine::Square(engine::Clamp01(1 - (time - held) / layer.release));
}

Samples SynthesizeLayer(const Layer& layer, float note, float seconds, int seed) {
  // A layer without sustain ignores the length of its note and plays its whole decay.
  const bool ringsOut = layer.sustain == 0 || seconds == 0;
  const float held = ringsOut ? layer.attack + layer.decay : seconds;
  // Whole blocks only, as the loop below writes `kBlock` samples without looking for the end.
  Samples samples(static_cast<size_t>((held + layer.release) * kSampleRate) / kBlock * kBlock);
  Oscillator oscillator(layer, seed);
  Filter low, high;
  for (size_t start = 0; start < samples.size(); start += kBlock) {
    const float time = start * kSampleTime;
    const float bend = std::exp2(layer.vibrato / 12 * std::sin(kTau * layer.vibratoRate * time));
    const float hertz = note * ValueAt(layer.pitch, time, held) * bend;
    const float fmDepth = ValueAt(layer.fmDepth, time, held);
    const float level = Envelope(layer, time, held);
    const float nextLevel = Envelope(layer, time + kBlock * kSampleTime, held);
    low.Tune(ValueAt(layer.lowPass, time, held), layer.resonance);
    high.Tune(ValueAt(layer.highPass, time, held), layer.resonance);
    for (size_t i = 0; i < kBlock; ++i) {
      float sample = oscillator.Next(hertz, fmDepth);
      if (layer.drive > 0) sample = std::tanh(sample * layer.drive);
      // `from` alone decides, so a filter that glides up from 0 stays off. The drive comes first,
      // so that the filters also shape the overtones it adds.
      if (layer.lowPass.from > 0) sample = low.LowPass(sample);
      if (layer.highPass.from > 0) sample = high.HighPass(sample);
      samples[start + i] = sample * engine::LerpUnclamped(level, nextLevel, float(i) / kBlock);
    }
  }
  return samples;
}

// Takes out any constant offset, which would thump at the start and the end.
void Centre(Samples& samples) {
  constexpr float kLowestHeard = 25;
  Filter filter;
  filter.Tune(kLowestHeard, 0.7f);
  for (float& sample : samples) sample = filter.HighPass(sample);
}

}  // namespace

Samples Synthesize(std::span<const Layer> layers, float note, float seconds) {
  Samples mix;
  int seed = 0;
  for (const Layer& layer : layers) {
    for (int repeat = 0; repeat < layer.repeats; ++repeat) {
      const auto offset = static_cast<size_t>((layer.delay + repeat * layer.interval) * kSampleRate);
      // Each repeat has a new seed, so its noise differs, yet the same layers give the same
      // samples every time.
      MixInto(mix, SynthesizeLayer(layer, note, seconds, ++seed), offset, layer.volume);
    }
  }
  Centre(mix);
  return mix;
}

// `from` must not be a view of `into`, whose samples may move when it grows.
void MixInto(Samples& into, std::span<const float> from, size_t offset, float gain) {
  into.resize(std::max(into.size(), offset + from.size()));
  for (size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * gain;
}

// Damped echoes side by side, then two all-pass stages that smear them.
Samples Reverberate(std::span<const float> dry, float seconds, int variant) {
  constexpr float kDamping = 0.4f;
  constexpr float kKeepsDenormalsAway = 1e-12f;
  Samples wet(dry.size() + static_cast<size_t>(seconds * kSampleRate));
  for (const size_t echo : {887, 1013, 1151, 1289, 1427, 1583}) {
    Samples line(echo + 29 * variant);
    // Each trip round a line loses its share of 60 dB, so that long and short lines fade together:
    // 1013 samples with 2.6 seconds keep about 0.919.
    const float feedback = std::exp(-kSixtyDecibels * line.size() * kSampleTime / seconds);
    float smoothed = 0;
    for (size_t i = 0, at = 0; i < wet.size(); ++i, at = at + 1 == line.size() ? 0 : at + 1) {
      wet[i] += line[at] / 6;
      smoothed = engine::LerpUnclamped(line[at], smoothed, kDamping);
      line[at] = (i < dry.size() ? dry[i] : 0) + smoothed * feedback + kKeepsDenormalsAway;
    }
  }
  for (const size_t length : {353, 127}) {
    Samples line(length + 11 * variant);
    for (size_t i = 0; i < wet.size(); ++i) {
      float& stored = line[i % line.size()];
      // `stored` holds the new value from here on, which the next line needs. A lone 1 comes out
      // as -0.6 at once and 0.64 one line length later.
      const float delayed = std::exchange(stored, wet[i] + 0.6f * stored);
      wet[i] = delayed - 0.6f * stored;
    }
  }
  return wet;
}

void FoldIntoLoop(Samples& samples, size_t length) {
  // With a length of 4, sample 9 lands on 1, so a long tail goes round several times. `length`
  // must not be 0; samples shorter than it are filled up with silence.
  for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
  samples.resize(length);
}

}  // namespace packager
