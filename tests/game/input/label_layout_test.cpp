#include "game/ui/menus/controls/label_layout.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Two labels above a line, each over the other's key: their leaders cross until they trade places.
TEST(LabelLayout, LabelsWhoseLeadersCrossTradePlacesOnce) {
  LabelLayoutGroup group;
  group.layoutLength = 400;
  const auto label = [](size_t id, float place, float keyX) {
    return LabelLayoutGroup::Item{
        .id = id, .size = {60, 20}, .position = {keyX, -100}, .groupRefPosition = place};
  };
  group.labelInfos = {label(7, 100, 300), label(9, 300, 100)};

  const std::pair<size_t, size_t> traded(7, 9);
  EXPECT_EQ(group.Uncross(), traded);
  ASSERT_EQ(group.labelInfos[0].id, 9u);
  EXPECT_EQ(group.labelInfos[0].groupRefPosition, 100) << "the places stay";
  EXPECT_EQ(group.labelInfos[1].groupRefPosition, 300);
  EXPECT_EQ(group.Uncross(), std::nullopt);
}

}  // namespace
}  // namespace game
