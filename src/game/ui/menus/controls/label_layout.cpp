/*
 * Lays labels out beside a picture in steps that work on one list, labelInfos. Add guesses a place
 * for each label by projecting its key onto the line, Stagger sorts the list and fills the second
 * row, and Relax then nudges the labels a little per call. Uncross exchanges labels whose leaders
 * cross, using the lines that LeaderOf draws. Stagger has to follow the last Add, because Room
 * takes neighbours in the list for neighbours on the line.
 */
#include "game/ui/menus/controls/label_layout.h"

#include "engine/reflect/type.h"

namespace game {
namespace {

// Keys are projected onto the line from a point this far behind it, which fans the labels out.
constexpr float ProjectionDistance = 1800;
// Two close labels both stay in the first row; from three on, a stretch is split between the rows.
constexpr size_t kShortestCrowd = 3;

// True for a strict turn to one side. Three points on one line give false.
bool Turns(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a) > 0; }

// Two segments cross when the ends of each lie on different sides of the other. Segments on one
// common line do not count, as the four tests are then equal.
bool Crosses(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  return Turns(a, c, d) != Turns(b, c, d) && Turns(a, b, c) != Turns(a, b, d);
}

// Compares the slanted parts with each other and with the straight parts. Two straight parts are
// not compared: within a group they run parallel.
bool Crosses(const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b) {
  return Crosses(a[1], a[2], b[1], b[2]) || Crosses(a[0], a[1], b[1], b[2]) ||
         Crosses(a[1], a[2], b[0], b[1]);
}

}  // namespace

ENGINE_DESCRIBE(LabelLayoutGroup::Tuning) {
  ENGINE_FIELDS(StaggerCloseDistance, RelaxRate, RelaxRefControlTensorRatio, LabelLineEndingOffset,
                LabelLineStraightLength, LabelMinSpace, SecondRowOffset);
}

// Measures to the endless line, not to the stretch that the labels use. The result is a true
// distance only while layoutDirection has length 1.
float LabelLayoutGroup::DistanceTo(Vec2 point) const {
  return std::abs(Cross(layoutDirection, point - startPosition));
}

void LabelLayoutGroup::Add(Item item) {
  const Vec2 key = item.virtualPosition - startPosition;
  const float focus = side * ProjectionDistance;
  item.groupRefPosition = focus * (key.x - layoutLength / 2) / (key.y + focus) + layoutLength / 2;
  labelInfos.push_back(item);
}

void LabelLayoutGroup::Stagger() {
  std::ranges::stable_sort(labelInfos, {}, &Item::groupRefPosition);
  for (size_t first = 0, end = 1; first < labelInfos.size(); first = end++) {
    // Both edges are taken as in one row, so a stretch goes on for as long as each label comes
    // near the one before it.
    while (end < labelInfos.size() &&
           labelInfos[end].Left() <= labelInfos[end - 1].Right() + tuning.StaggerCloseDistance)
      ++end;
    if (end - first < kShortestCrowd) continue;
    // In a stretch of five, the second and fourth change rows, and both ends stay in the first.
    for (size_t i = first + 1; i < end; i += 2) labelInfos[i].displayInSecondRow = true;
  }
}

// How far a label can move towards the start (-1) or the end (+1) of the line; negative when it is crowded
// from there.
float LabelLayoutGroup::Room(int index, int way) const {
  const Item& item = labelInfos[index];
  const auto sign = static_cast<float>(way);
  const auto exists = [&](int i) { return i >= 0 && i < std::ssize(labelInfos); };
  const auto distance = [&](int i) {
    return sign * (labelInfos[i].groupRefPosition - item.groupRefPosition) - tuning.LabelMinSpace;
  };
  const float toEnd = way < 0 ? item.Left() : layoutLength - item.Right();
  const int next = index + way;
  if (!exists(next)) return toEnd;

  // Between the rows only the leader of the far label must stay clear of the near one.
  const Item& neighbour = labelInfos[next];
  // With widths 100 and 60, centres 120 apart and a least space of 32, the room is 120 - 32 - 80 =
  // 8. If the neighbour is in the second row, its width drops out and the room is 38.
  if (!item.displayInSecondRow)
    return distance(next) - (item.size.x + (neighbour.displayInSecondRow ? 0 : neighbour.size.x)) / 2;
  const float room = neighbour.displayInSecondRow ? toEnd : distance(next) - neighbour.size.x / 2;
  // The next label in the same row may lie several places on, so the search passes over those of
  // the first row.
  for (int i = next; exists(i); i += way) {
    if (labelInfos[i].displayInSecondRow)
      return std::min(room, distance(i) - (item.size.x + labelInfos[i].size.x) / 2);
  }
  return room;
}

// Works out the moves from one state of the list before applying them, so the result does not
// depend on the order of the labels.
void LabelLayoutGroup::Relax() {
  std::vector<float> moves;
  for (int i = 0; i < std::ssize(labelInfos); ++i) {
    const Item& item = labelInfos[i];
    const float fromKey = item.groupRefPosition - Dot(item.virtualPosition - startPosition, layoutDirection);
    // Crowding pushes a label away, but free room does not draw it. With the default tuning, a
    // label 10 too close on its right and 40 past its key gets -10 - 40 * 0.05 = -12, and moves by
    // -12 * 0.3 = -3.6.
    moves.push_back(std::min(Room(i, +1), 0.f) - std::min(Room(i, -1), 0.f) -
                    fromKey * tuning.RelaxRefControlTensorRatio);
  }
  for (size_t i = 0; i < moves.size(); ++i) labelInfos[i].groupRefPosition += moves[i] * tuning.RelaxRate;
}

std::optional<std::pair<size_t, size_t>> LabelLayoutGroup::Uncross() {
  for (size_t i = 0; i < labelInfos.size(); ++i) {
    for (size_t j = i + 1; j < labelInfos.size(); ++j) {
      if (!Crosses(LeaderOf(labelInfos[i]), LeaderOf(labelInfos[j]))) continue;
      // The ids are read before the loop, which changes what stands at both indexes.
      const std::pair traded(labelInfos[i].id, labelInfos[j].id);
      // The labels move on; the places stay.
      for (; j > i; --j) {
        std::swap(labelInfos[j], labelInfos[j - 1]);
        // Swapping the position and the row back ties them to the index, so the list stays sorted
        // along the line.
        std::swap(labelInfos[j].groupRefPosition, labelInfos[j - 1].groupRefPosition);
        std::swap(labelInfos[j].displayInSecondRow, labelInfos[j - 1].displayInSecondRow);
      }
      return traded;
    }
  }
  return std::nullopt;
}

// The label's near edge, not its centre, stands on the line or on the second row's offset.
Vec2 LabelLayoutGroup::CenterOf(const Item& item) const {
  return startPosition + layoutDirection * item.groupRefPosition +
         sideDirection * ((item.displayInSecondRow ? tuning.SecondRowOffset : 0) + item.size.y / 2);
}

std::array<Vec2, 3> LabelLayoutGroup::LeaderOf(const Item& item) const {
  const Vec2 inward = -sideDirection;
  const Vec2 start = CenterOf(item) + inward * (item.size.y / 2 + tuning.LabelLineEndingOffset);
  // With the default tuning, a first-row leader starts 2 inside the line and bends at 22. One from
  // the second row starts 48 outside and, being twice as straight, bends at 8 outside, past the
  // first row's near edge.
  const float straight = tuning.LabelLineStraightLength * (item.displayInSecondRow ? 2.f : 1.f);
  // Stops half a label's height short of the key's centre, on the labels' side.
  return {start, start + inward * straight, item.position - inward * item.size.y / 2.f};
}

}  // namespace game
