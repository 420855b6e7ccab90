#include "engine/render/kept_picture.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Each triangle's box grows by this much, for the rounding of where its edges fall.
constexpr float kMargin = 1;
// What is laid over the world goes by squares of this many pixels.
constexpr int kTile = 32;
// Painting a few areas again costs a pass over the batch each; beyond these, the smallest growth merges two.
constexpr size_t kMostChanges = 4;
// A picture painted in this many frames in a row is painted straight over what lies below.
constexpr int kLiveAfter = 3;
// When the changes cover more of the picture than this, it is painted whole.
constexpr float kWholeShare = 0.5f;

int64_t AreaOf(const Device::Area& area) { return int64_t{area.z} * area.w; }

Device::Area Union(const Device::Area& a, const Device::Area& b) {
  const glm::ivec2 min = glm::min(glm::ivec2(a), glm::ivec2(b));
  const glm::ivec2 max = glm::max(glm::ivec2(a) + glm::ivec2(a.z, a.w), glm::ivec2(b) + glm::ivec2(b.z, b.w));
  return {min, max - min};
}

}  // namespace

void KeptPicture::Measure(const Batch& batch, std::vector<Span>& out) {
  out.clear();
  const std::vector<Batch::Piece>& pieces = batch.Pieces();
  const int count = static_cast<int>(batch.Indices().size());
  const auto add = [&](const void* owner, int first, int end) {
    constexpr float kFar = std::numeric_limits<float>::max();
    if (end > first) out.push_back({owner, first, end, Vec2(kFar), Vec2(-kFar), false});
  };
  add(nullptr, 0, pieces.empty() ? count : pieces.front().firstIndex);
  for (size_t i = 0; i < pieces.size(); ++i) {
    add(pieces[i].owner, pieces[i].firstIndex, i + 1 < pieces.size() ? pieces[i + 1].firstIndex : count);
  }

  const Vec2i grid = (screen + kTile - 1) / kTile;
  tiles.assign(static_cast<size_t>(grid.x) * grid.y, 0);
  const std::vector<Batch::CardVertex>& vertices = batch.Vertices();
  const std::vector<uint32_t>& indices = batch.Indices();
  size_t span = 0;
  for (size_t c = 0; c < batch.Calls().size(); ++c) {
    const Batch::Call& call = batch.Calls()[c];
    const glm::ivec4 clip = call.state.clip;
    const bool isLive = lively[c];
    for (int k = call.firstIndex; k + 2 < call.firstIndex + call.indexCount; k += 3) {
      while (out[span].end <= k) ++span;
      Vec2 min(vertices[indices[k]].position), max = min;
      for (int corner = 1; corner < 3; ++corner) {
        const Vec2 at(vertices[indices[k + corner]].position);
        min = glm::min(min, at);
        max = glm::max(max, at);
      }
      if (clip.z >= 0) {
        min = glm::max(min, Vec2(clip.x, clip.y));
        max = glm::min(max, Vec2(clip.x + clip.z, clip.y + clip.w));
        if (min.x >= max.x || min.y >= max.y) continue;
      }
      out[span].min = glm::min(out[span].min, min);
      out[span].max = glm::max(out[span].max, max);
      out[span].live = out[span].live || isLive;
      if (isLive) continue;
      const glm::ivec2 from(glm::clamp(glm::floor((min - kMargin) / float(kTile)), Vec2(0), Vec2(grid - 1)));
      const glm::ivec2 to(glm::clamp(glm::floor((max + kMargin) / float(kTile)), Vec2(0), Vec2(grid - 1)));
      for (int y = from.y; y <= to.y; ++y) {
        std::fill_n(tiles.begin() + static_cast<ptrdiff_t>(y) * grid.x + from.x, to.x - from.x + 1, 1);
      }
    }
  }
}

bool KeptPicture::SameState(const Batch::Call& before, const Batch::Call& now) const {
  const Batch::State& a = before.state;
  const Batch::State& b = now.state;
  if (a.texture != b.texture || a.shader != b.shader || a.blend != b.blend || a.lit != b.lit ||
      a.stencil != b.stencil || a.mask != b.mask || a.clip != b.clip || a.uniformCount != b.uniformCount)
    return false;
  for (int i = 0; i < a.uniformCount; ++i) {
    const Batch::Uniform& x = last.Uniforms()[a.firstUniform + i];
    const Batch::Uniform& y = (*current).Uniforms()[b.firstUniform + i];
    if (std::string_view(x.name) != y.name || x.value != y.value || x.texture != y.texture) return false;
  }
  return true;
}

bool KeptPicture::SameSpans(const Span& before, const Span& now) const {
  if (before.end - before.first != now.end - now.first) return false;
  const Batch& next = *current;
  const auto callAt = [](const Batch& batch, int index) {
    return std::ranges::upper_bound(batch.Calls(), index, {}, &Batch::Call::firstIndex) -
           batch.Calls().begin() - 1;
  };
  ptrdiff_t oldCall = -1, newCall = -1;
  int oldEnd = 0, newEnd = 0;
  for (int offset = 0; offset < now.end - now.first; ++offset) {
    const int a = before.first + offset, b = now.first + offset;
    if (a >= oldEnd || b >= newEnd) {
      oldCall = callAt(last, a);
      newCall = callAt(next, b);
      const Batch::Call& x = last.Calls()[oldCall];
      const Batch::Call& y = next.Calls()[newCall];
      if (!steady[newCall] || !SameState(x, y)) return false;
      oldEnd = x.firstIndex + x.indexCount;
      newEnd = y.firstIndex + y.indexCount;
    }
    if (std::memcmp(&last.Vertices()[last.Indices()[a]], &next.Vertices()[next.Indices()[b]],
                    sizeof(Batch::CardVertex)) != 0)
      return false;
  }
  return true;
}

void KeptPicture::Change(const Span& span, std::vector<Area>& areas) const {
  // A piece whose triangles were all clipped away covers nothing, and its box is empty.
  if (span.min.x > span.max.x || span.min.y > span.max.y) return;
  const glm::ivec2 min(glm::clamp(glm::floor(span.min - kMargin), Vec2(0), Vec2(screen)));
  const glm::ivec2 max(glm::clamp(glm::ceil(span.max + kMargin), Vec2(0), Vec2(screen)));
  if (min.x >= max.x || min.y >= max.y) return;
  const Area area{min, max - min};
  const auto holds = [&](const Area& outer) {
    return outer.x <= area.x && outer.y <= area.y && outer.x + outer.z >= area.x + area.z &&
           outer.y + outer.w >= area.y + area.w;
  };
  if (std::ranges::none_of(areas, holds)) areas.push_back(area);
}

void KeptPicture::Simplify() {
  if (changes.size() > 8 * kMostChanges) {
    for (size_t i = 1; i < changes.size(); ++i) changes[0] = Union(changes[0], changes[i]);
    changes.resize(1);
  }
  while (changes.size() > kMostChanges) {
    size_t best = 0, other = 1;
    int64_t growth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < changes.size(); ++i) {
      for (size_t j = i + 1; j < changes.size(); ++j) {
        const int64_t more = AreaOf(Union(changes[i], changes[j])) - AreaOf(changes[i]) - AreaOf(changes[j]);
        if (more < growth) std::tie(growth, best, other) = std::tuple(more, i, j);
      }
    }
    changes[best] = Union(changes[best], changes[other]);
    changes.erase(changes.begin() + static_cast<ptrdiff_t>(other));
  }
  int64_t total = 0;
  for (const Area& area : changes) total += AreaOf(area);
  if (total > kWholeShare * screen.x * screen.y) changes = {{0, 0, screen.x, screen.y}};
}

const std::vector<KeptPicture::Area>& KeptPicture::Update(const Batch& now, Vec2i size,
                                                          std::span<const Texture* const> painted,
                                                          Device& device) {
  if (size != screen) kept = false;
  screen = size;
  current = &now;

  // A call paints as it did only with the same pictures, unchanged since, and without the clock.
  const bool sameGlobals =
      kept &&
      std::ranges::equal(globals, ShaderGlobals::Values().Entries(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.value == y.value && x.texture == y.texture;
      });
  const auto unchanged = [&](const Texture* texture) {
    if (texture == nullptr) return true;
    if (std::ranges::find(painted, texture) != painted.end()) return false;
    const auto noted = std::ranges::find(stamps, texture, &std::pair<const Texture*, uint64_t>::first);
    return noted != stamps.end() && noted->second == texture->ContentStamp();
  };
  const std::vector<Batch::Call>& calls = now.Calls();
  steady.assign(calls.size(), false);
  for (size_t i = 0; i < calls.size(); ++i) {
    const Batch::State& state = calls[i].state;
    bool same = kept && unchanged(state.texture) && (state.shader == nullptr || sameGlobals) &&
                !device.ReadsTheClock(state, false);
    for (int u = 0; same && u < state.uniformCount; ++u) {
      same = unchanged(now.Uniforms()[state.firstUniform + u].texture);
    }
    steady[i] = same;
  }
  // A picture painted in a few frames in a row is taken to be painted in every frame; one painted now and
  // then, such as a map that a camera paints only when it changes, is painted into the kept picture like any
  // change.
  std::erase_if(runs,
                [&](const auto& run) { return std::ranges::find(painted, run.first) == painted.end(); });
  for (const Texture* texture : painted) {
    const auto run = std::ranges::find(runs, texture, &std::pair<const Texture*, int>::first);
    if (run == runs.end()) {
      runs.emplace_back(texture, 1);
    } else {
      ++run->second;
    }
  }
  const auto everyFrame = [&](const Texture* texture) {
    const auto run = std::ranges::find(runs, texture, &std::pair<const Texture*, int>::first);
    return run != runs.end() && run->second >= kLiveAfter;
  };
  lively.assign(calls.size(), false);
  for (size_t i = 0; i < calls.size(); ++i) {
    const Batch::State& state = calls[i].state;
    bool painting = everyFrame(state.texture) || device.ReadsTheClock(state, false);
    for (int u = 0; !painting && u < state.uniformCount; ++u) {
      painting = everyFrame(now.Uniforms()[state.firstUniform + u].texture);
    }
    lively[i] = painting;
  }

  Measure(now, spans);
  live.clear();
  for (const Span& span : spans) {
    if (span.live) Change(span, live);
  }
  // The picture is empty where it is live, and what lies there is painted straight.
  const Vec2i grid = (screen + kTile - 1) / kTile;
  for (const Area& area : live) {
    const glm::ivec2 from = (glm::ivec2(area) + kTile - 1) / kTile;
    const glm::ivec2 to = (glm::ivec2(area) + glm::ivec2(area.z, area.w)) / kTile;
    for (int y = from.y; y < to.y; ++y) {
      std::fill(tiles.begin() + static_cast<ptrdiff_t>(y) * grid.x + from.x,
                tiles.begin() + static_cast<ptrdiff_t>(y) * grid.x + to.x, 0);
    }
  }
  changes.clear();
  if (!kept) {
    changes.push_back({0, 0, screen.x, screen.y});
  } else {
    // Pieces are matched by owner in their order; whatever has no match of the same triangles changed.
    // Each owner's first place, sorted by owner; kept between frames so that a steady frame allocates
    // nothing.
    const auto firstPlaces = [](const std::vector<Span>& of,
                                std::vector<std::pair<const void*, int>>& places) {
      places.clear();
      for (int i = 0; i < static_cast<int>(of.size()); ++i) places.emplace_back(of[i].owner, i);
      std::ranges::sort(places);
      const auto repeated = std::ranges::unique(places, {}, &std::pair<const void*, int>::first);
      places.erase(repeated.begin(), repeated.end());
    };
    firstPlaces(lastSpans, oldAt);
    firstPlaces(spans, newAt);
    const auto at = [](const std::vector<std::pair<const void*, int>>& places, const void* owner) {
      const auto found = std::ranges::lower_bound(places, owner, {}, &std::pair<const void*, int>::first);
      return found == places.end() || found->first != owner ? -1 : found->second;
    };
    const int oldCount = static_cast<int>(lastSpans.size()), newCount = static_cast<int>(spans.size());
    for (int i = 0, j = 0; i < oldCount || j < newCount;) {
      if (i < oldCount && j < newCount && lastSpans[i].owner == spans[j].owner) {
        // What is live stays so where it was: those areas are painted straight in any case.
        const bool stillLive = lastSpans[i].live && spans[j].live && live == lastLive;
        if (!stillLive && !SameSpans(lastSpans[i], spans[j])) {
          Change(lastSpans[i], changes);
          Change(spans[j], changes);
        }
        ++i, ++j;
      } else if (i < oldCount && at(newAt, lastSpans[i].owner) <= j) {
        Change(lastSpans[i++], changes);  // gone, or now before what it followed
      } else if (j < newCount && at(oldAt, spans[j].owner) <= i) {
        Change(spans[j++], changes);  // new, or before what it followed
      } else {
        Change(lastSpans[i++], changes);
      }
    }
    // Where the picture was left empty and no longer is to be, it is painted.
    if (live != lastLive) {
      for (const Area& area : lastLive) changes.push_back(area);
    }
    Simplify();
  }

  last = now;
  current = nullptr;
  std::swap(lastSpans, spans);
  stamps.clear();
  const auto note = [&](const Texture* texture) {
    if (texture &&
        std::ranges::find(stamps, texture, &std::pair<const Texture*, uint64_t>::first) == stamps.end())
      stamps.emplace_back(texture, texture->ContentStamp());
  };
  for (const Batch::Call& call : calls) note(call.state.texture);
  for (const Batch::Uniform& uniform : now.Uniforms()) note(uniform.texture);
  globals = ShaderGlobals::Values().Entries();
  lastLive = live;
  kept = true;

  // Runs of covered tiles in a row, each joined with the same run of the row below.
  covered.clear();
  std::vector<size_t>& below = runsBelow;
  std::vector<size_t>& row = runsOfRow;
  below.clear();
  for (int y = 0; y < grid.y; ++y) {
    row.clear();
    for (int x = 0; x < grid.x;) {
      if (!tiles[static_cast<size_t>(y) * grid.x + x]) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < grid.x && tiles[static_cast<size_t>(y) * grid.x + x]) ++x;
      const Area run{from * kTile, y * kTile, std::min(x * kTile, screen.x) - from * kTile,
                     std::min((y + 1) * kTile, screen.y) - y * kTile};
      const auto joined = std::ranges::find_if(below, [&](size_t i) {
        return covered[i].x == run.x && covered[i].z == run.z && covered[i].y + covered[i].w == run.y;
      });
      if (joined != below.end()) {
        covered[*joined].w += run.w;
        row.push_back(*joined);
      } else {
        row.push_back(covered.size());
        covered.push_back(run);
      }
    }
    std::swap(below, row);
  }
  return changes;
}

}  // namespace engine
