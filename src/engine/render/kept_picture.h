#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/device/device.h"

namespace engine {

// A picture painted from a batch and kept from one frame to the next, such as the interface over the world.
// Each new batch is told apart from the one painted last piece by piece, so that only where the two would
// paint differently is painted again, and only where anything is painted is laid over what lies below. A
// piece that moved, appeared, went, changed its order or any of its triangles, or samples a picture whose
// pixels may have changed, is painted again over all that it covered before and covers now.
class KeptPicture {
 public:
  using Area = Device::Area;

  // All of the next batch is painted anew.
  void Forget() { kept = false; }

  // Takes `now` as what the picture of `size` pixels is to show, and answers the areas where it must be
  // cleared and `now` painted again within, none when it shows that already. `painted` are the pictures
  // painted in this frame before `now` is; `device` tells which shaders follow the clock.
  const std::vector<Area>& Update(const Batch& now, Vec2i size, std::span<const Texture* const> painted,
                                  Device& device);
  // Where the picture holds nothing, though the batch paints there: what samples a picture painted in this
  // frame and the few before (a map that a camera draws), or changes with the clock, is painted anew in every
  // frame anyway, so that the batch is better painted straight over what lies below there. The picture is to
  // be cleared there after the changes are painted.
  const std::vector<Area>& Live() const { return live; }
  // The areas where the kept picture holds anything, to lay over what lies below.
  const std::vector<Area>& Covered() const { return covered; }

 private:
  // The triangles of one piece and the box that they cover, clipped.
  struct Span {
    const void* owner;
    int first, end;
    Vec2 min, max;
    bool live;
  };
  // Also marks the tiles that anything not live covers.
  void Measure(const Batch& batch, std::vector<Span>& spans);
  bool SameSpans(const Span& before, const Span& now) const;
  bool SameState(const Batch::Call& before, const Batch::Call& now) const;
  void Change(const Span& span, std::vector<Area>& areas) const;
  void Simplify();

  Batch last;
  const Batch* current = nullptr;  // while it is told apart from the last
  bool kept = false;
  Vec2i screen{0, 0};
  std::vector<std::pair<const Texture*, uint64_t>> stamps;  // of what the last batch sampled, then
  std::vector<PropertyBlock::Entry> globals;
  std::vector<bool> steady;  // for each call of the new batch: it paints as it did, if its triangles do
  std::vector<bool> lively;  // for each call of the new batch: it is painted anew in every frame
  std::vector<std::pair<const Texture*, int>>
      runs;  // the pictures painted in the last frames, and in how many
  std::vector<Span> lastSpans, spans;
  std::vector<std::pair<const void*, int>> oldAt, newAt;  // each owner's first span, by owner
  std::vector<Area> changes, covered, live, lastLive;
  std::vector<uint8_t> tiles;
  std::vector<size_t> runsBelow, runsOfRow;
};

}  // namespace engine
