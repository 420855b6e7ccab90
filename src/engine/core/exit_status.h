// The statuses that the program ends with, besides 0 and the start's failure (Application::kExitStartFailed).
#pragma once

namespace engine {

// The display that the window was on went away; the game ended as on a quit.
inline constexpr int kExitDisplayLost = 1;
inline constexpr int kExitDataDirInUse = 3;
// Something that the game held could not be written before it ended.
inline constexpr int kExitUnsaved = 4;

// Makes the exit status at least this: for what is found while the program stops, since it also quits.
void RaiseExitStatus(int exitStatus);

}  // namespace engine
