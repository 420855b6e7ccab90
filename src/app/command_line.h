#pragma once

#include <optional>

#include "engine/core/application.h"

// The configuration that the command line asks for, with the defaults filled in. None when it only asked for
// help or the version, which it has then printed. Throws when the command line is malformed.
std::optional<engine::ApplicationConfig> ReadCommandLine(int argc, char** argv);
