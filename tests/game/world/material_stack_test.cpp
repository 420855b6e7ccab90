// How the overrides that effects put on a sprite's material add up.
#include <gtest/gtest.h>

#include "game/world/sprite/material_effect_processor.h"

namespace game {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
int owners[3];

void ExpectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

TEST(MaterialStack, TheTintsBottomOverrideAddsOnlyItsFadeWhereANamedPropertyTakesTheRest) {
  MaterialEffectProcessor processor;
  processor.SetMaterialColor("", kRed, &owners[0], 0, 0.5f);
  processor.SetMaterialColor("_FillColor", kRed, &owners[0], 0, 0.5f);
  ExpectColor(processor.GetMaterialColorFromStack(""), {0.5f, 0, 0, 0.5f});
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);

  // Blue on top at 0.25 leaves three quarters of the weight below it.
  processor.SetMaterialColor("", kBlue, &owners[1], 1, 0.25f);
  processor.SetMaterialColor("_FillColor", kBlue, &owners[1], 1, 0.25f);
  ExpectColor(processor.GetMaterialColorFromStack(""), {0.375f, 0, 0.25f, 0.625f});
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), {0.75f, 0, 0.25f, 1});

  // An opaque override hides all below it.
  processor.SetMaterialColor("", kBlue, &owners[2], 2, 1);
  ExpectColor(processor.GetMaterialColorFromStack(""), kBlue);
}

TEST(MaterialStack, HigherPrioritiesLieOnTopAndAnOwnerKeepsItsPlace) {
  MaterialEffectProcessor processor;
  processor.SetMaterialColor("_FillColor", kBlue, &owners[0], 5, 0.5f);
  processor.SetMaterialColor("_FillColor", kRed, &owners[1], 1, 0.5f);  // goes under the blue
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), {0.5f, 0, 0.5f, 1});
  processor.SetMaterialColor("_FillColor", kRed, &owners[0], 5, 1);  // the blue's owner, in its place
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);
  processor.RemoveMaterialProperty("_FillColor", &owners[0]);
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);
  ExpectColor(processor.GetMaterialColorFromStack("_Never"), Color::Clear());
}

}  // namespace
}  // namespace game
