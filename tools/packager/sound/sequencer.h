#pragma once

#include <array>

#include "packager/sound/synthesizer.h"

namespace packager {

// Plays a piece into a left and a right channel. Throws at a name or a note that it does not know.
std::array<Samples, 2> Perform(const MusicRecipe& music, const Instruments& instruments);

}  // namespace packager
