#pragma once
// The fixture of cases that need a display: a real window, drawn offscreen. The test programs' own runs leave
// these out (their names start with Displayed), and a run on a display of its own takes them; without a
// display a case skips before the fixture it extends starts.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.h"

namespace engine {

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

template <class Fixture>
class OnDisplay : public Fixture {
 protected:
  void Configure(ApplicationConfig& config) override {
    Fixture::Configure(config);
    config.headless = false;
    config.offscreen = true;
  }
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    Fixture::SetUp();
  }
};

}  // namespace engine
