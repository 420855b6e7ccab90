#pragma once

#include "game/prelude.h"

namespace game {

// Spreads labels along a line beside a picture, each near the key that it names and joined to it by a leader.
// Crowded stretches use a second row, and labels whose leaders cross trade places.
struct LabelLayoutGroup {
  struct Tuning {
    ENGINE_RECORD(Tuning)

    float StaggerCloseDistance = 20;
    float RelaxRate = 0.3f;
    float RelaxRefControlTensorRatio = 0.05f;  // the pull towards the key
    float LabelLineEndingOffset = 2;
    float LabelLineStraightLength = 20;
    float LabelMinSpace = 32;
    float SecondRowOffset = 50;
  };

  struct Item {
    float Left() const { return groupRefPosition - size.x / 2; }
    float Right() const { return groupRefPosition + size.x / 2; }

    size_t id = 0;  // the owner's
    Vec2 size{};
    Vec2 position{};             // of the key, where the leader ends
    Vec2 virtualPosition{};      // stands for the key in the layout
    float groupRefPosition = 0;  // of the label's centre, along the line
    bool displayInSecondRow = false;
  };

  float DistanceTo(Vec2 point) const;
  void Add(Item item);
  // Sorts the labels, and moves every other one of a crowded stretch to the second row.
  void Stagger();
  void Relax();
  // Mends the first crossing by trading two labels' places, and answers the owner's ids of those two:
  // the one that held the earlier place first. None when nothing crosses.
  std::optional<std::pair<size_t, size_t>> Uncross();

  Vec2 CenterOf(const Item& item) const;
  // From the label to its key.
  std::array<Vec2, 3> LeaderOf(const Item& item) const;

  Tuning tuning;
  Vec2 startPosition{};
  Vec2 layoutDirection{1, 0};
  float layoutLength = 0;
  float side = 1;            // 1: the labels stand above the line; -1: below
  Vec2 sideDirection{0, 1};  // from the line towards the labels' side
  std::vector<Item> labelInfos;

 private:
  float Room(int index, int way) const;
};

}  // namespace game
