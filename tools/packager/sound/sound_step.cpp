// Turns "Folder/any.sounds.json", recipes by name, into "Folder/<name>.wav", and "X.music.json" into "X.wav".
#include <nlohmann/json.hpp>

#include "engine/audio/wave.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "packager/packager.h"
#include "packager/sound/sequencer.h"

namespace packager {

ENGINE_DESCRIBE(Glide) {
  ENGINE_FIELDS(from, to, time);
  // A bare 440 sets `from` alone and answers true. Any other JSON answers false and leaves the
  // glide untouched.
  type.FromJson([](Glide& glide, const engine::Json& json) {
    if (json.is_number()) glide.from = json;
    return json.is_number();
  });
}

ENGINE_DESCRIBE(Layer) {
  ENGINE_FIELDS(wave, pitch, volume, delay, attack, decay, sustain, release, lowPass, highPass, resonance);
  ENGINE_FIELDS(fmRatio, fmDepth, vibratoRate, vibrato, tremoloRate, drive, repeats, interval);
}

ENGINE_DESCRIBE(SoundRecipe) { ENGINE_FIELDS(layers, peak, reverb, loop); }
ENGINE_DESCRIBE(Track) { ENGINE_FIELDS(instrument, play, step, volume, pan, reverb, transpose); }
ENGINE_DESCRIBE(MusicRecipe) { ENGINE_FIELDS(bpm, beats, loop, loudness, patterns, tracks); }

namespace {

// Change it with the synthesizer, so that cached sounds are made again.
constexpr const char* kCacheKey = "sound 1";
constexpr float kRoomSeconds = 0.9f;
// Full scale is 1. Sounds and music both stay within this, about 29490 of 32767 in the file.
constexpr float kCeiling = 0.9f;

// Writes one sample of each channel in turn, 2 bytes apiece. The channels must be equally long,
// since the first one sets the count, and `shape` must answer between -1 and 1 to fit.
std::string EncodeWave(std::span<const Samples> channels, auto shape) {
  std::vector<int16_t> frames;
  for (size_t i = 0; i < channels[0].size(); ++i) {
    for (const Samples& channel : channels)
      frames.push_back(engine::RoundToInt(shape(channel[i]) * INT16_MAX));
  }
  const auto header = engine::WaveHeader::For(channels.size(), kSampleRate, 2 * frames.size());
  return std::string(reinterpret_cast<const char*>(&header), sizeof header)
      .append(reinterpret_cast<const char*>(frames.data()), header.dataBytes);
}

// The note is 1, so the layers' pitches are plain hertz. The peak is measured after the echoes and
// the folding, because both add to the samples.
std::string MakeSound(const SoundRecipe& recipe) {
  Samples samples = Synthesize(recipe.layers, 1, recipe.loop);
  MixInto(samples, Reverberate(samples, kRoomSeconds, 0), 0, recipe.reverb);
  if (recipe.loop > 0) FoldIntoLoop(samples, static_cast<size_t>(recipe.loop * kSampleRate));
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  // The peak divides every sample, so it must be above 0. That also ends the trimming below at the
  // loudest sample at the latest. A loop is not trimmed, as its length must hold.
  if (!(peak > 0 && std::isfinite(peak))) throw std::runtime_error("it makes no sound");
  while (recipe.loop == 0 && std::abs(samples.back()) < peak / 2000) samples.pop_back();
  return EncodeWave({&samples, 1},
                    [&](float sample) { return sample / peak * std::min(recipe.peak, kCeiling); });
}

std::string MakeMusic(const MusicRecipe& music, const Instruments& instruments) {
  const std::array<Samples, 2> channels = Perform(music, instruments);
  double energy = 0;
  for (const Samples& channel : channels)
    energy += std::inner_product(channel.begin(), channel.end(), channel.begin(), 0.0);
  if (!(energy > 0 && std::isfinite(energy))) throw std::runtime_error("it makes no sound");
  // The root mean square over both channels sets the gain. `tanh` then bends mostly the loud
  // samples: 0.1 after the gain comes out near 0.0996, but 2 at 0.879.
  const auto gain = static_cast<float>(music.loudness / std::sqrt(energy / (2 * channels[0].size())));
  return EncodeWave(channels, [&](float sample) { return kCeiling * std::tanh(sample * gain / kCeiling); });
}

// `recipe` must contain everything that `make` depends on, since it is part of the cache key. With
// the name "hit", "Sfx/any.sounds.json" gives "Sfx/hit.wav".
void Add(Package& package, const Source& source, const std::string& name, const char* label,
         const std::string& recipe, engine::FunctionRef<std::string()> make) {
  const std::string address = Path(source.name).replace_filename(name + ".wav");
  const std::string file = source.pack + "/" + address;
  try {
    package.Write(file, package.Cached(kCacheKey + recipe, make));
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("{}: {}: {}", source.path.string(), name, error.what()));
  }
  package.Add(address, "Sound", file, {source.pack, label});
}

template <class T>
T Read(const Source& source) {
  return engine::FromJson<T>(source.ReadText(), {.source = source.path});
}

void PackageSounds(Package& package) {
  for (const Source& source : package.Take(".sounds.json")) {
    for (const auto& [name, recipe] : Read<engine::OrderedMap<std::string, SoundRecipe>>(source)) {
      Add(package, source, name, "L_Sfx", engine::ToJson(recipe), [&] { return MakeSound(recipe); });
    }
  }
  const Source band{.path = package.SourceDir() / "instruments.json"};
  const auto instruments = Read<Instruments>(band);
  for (const Source& source : package.Take(".music.json")) {
    // The instruments' text belongs to the key, so that a change to them reaches the music. The
    // two stems take "X.music.json" to "X.music" and then to "X".
    Add(package, source, source.path.stem().stem(), "L_Bgm", source.ReadText() + band.ReadText(),
        [&] { return MakeMusic(Read<MusicRecipe>(source), instruments); });
  }
}

const Step kSounds("sounds", PackageSounds);

}  // namespace
}  // namespace packager
