#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

// Skips a test whose path runs through a body that another part of the game has not written yet, so that it
// reports what it waits for instead of failing. Once the body exists the probe costs nothing.
#define SKIP_WHILE_UNWRITTEN(probe)                                            \
  try {                                                                        \
    probe;                                                                     \
  } catch (const std::logic_error& error) {                                    \
    if (!std::string_view(error.what()).starts_with("not written yet")) throw; \
    GTEST_SKIP() << error.what();                                              \
  }
