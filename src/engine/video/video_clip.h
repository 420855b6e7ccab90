#pragma once

#include <string>

#include "engine/assets/asset.h"

namespace engine {

// A packaged movie: its pictures and its sound track in one file, which is read as it plays.
class VideoClip final : public Asset {
  ENGINE_CLASS(VideoClip)

  int width = 0;
  int height = 0;
  double length = 0;  // seconds
  double frameRate = 0;
  bool hasSound = false;
  std::string file;  // packaged
};

}  // namespace engine
