#pragma once

#include <span>
#include <vector>

#include "packager/sound/recipe.h"

namespace packager {

inline constexpr int kSampleRate = 32'000;

using Samples = std::vector<float>;

// Plays the layers together, with their pitches multiplied by `note`. They are held for `seconds`; with 0
// they just ring out.
Samples Synthesize(std::span<const Layer> layers, float note, float seconds);

// `into` grows as needed.
void MixInto(Samples& into, std::span<const float> from, size_t offset, float gain);

// The echoes alone of a stone hall that rings for `seconds`. Another `variant` gives a hall for the other
// ear.
Samples Reverberate(std::span<const float> dry, float seconds, int variant);

// Lays what rings on past the end over the beginning, so that the loop has no seam.
void FoldIntoLoop(Samples& samples, size_t length);

}  // namespace packager
