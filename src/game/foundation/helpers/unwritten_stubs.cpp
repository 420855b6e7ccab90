// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

using engine::Unwritten;

auto CommonFunctions::ComputeConvexHull(std::vector<glm::vec2>) -> std::vector<Vec2> {
  Unwritten("CommonFunctions::ComputeConvexHull");
}
auto CommonFunctions::CrossPos(glm::vec3, glm::vec3, glm::vec3, glm::vec3) -> Vec3 {
  Unwritten("CommonFunctions::CrossPos");
}
auto CommonFunctions::Graph2dBfs(int, int, std::span<game::IntVector2 const, std::dynamic_extent>,
                                 game::CommonFunctions::GridSearch const&) -> std::deque<Graph2dNode> {
  Unwritten("CommonFunctions::Graph2dBfs");
}
auto CommonFunctions::MovePoints(std::vector<game::IntVector2, std::allocator<game::IntVector2>>&,
                                 game::IntVector2) -> void {
  Unwritten("CommonFunctions::MovePoints");
}
auto CommonFunctions::RandomColorChannel(float, float) -> float {
  Unwritten("CommonFunctions::RandomColorChannel");
}
auto CommonFunctions::ClampColorChannel(float, float, float) -> float {
  Unwritten("CommonFunctions::ClampColorChannel");
}
auto CommonFunctions::DeleteFileInPersistantPath(std::string_view) -> void {
  Unwritten("CommonFunctions::DeleteFileInPersistantPath");
}
auto CommonFunctions::GetScreenSafeArea() -> Rect { Unwritten("CommonFunctions::GetScreenSafeArea"); }
auto CommonFunctions::IsIOSorAndroid() -> bool { Unwritten("CommonFunctions::IsIOSorAndroid"); }
auto CommonFunctions::WriteFileToPersistantPath(std::string_view, std::string_view) -> void {
  Unwritten("CommonFunctions::WriteFileToPersistantPath");
}
auto CommonFunctions::StringToArray1(std::string_view, char) -> std::vector<int> {
  Unwritten("CommonFunctions::StringToArray1");
}

auto CommonFunctions::IsPointInConvex(Vec2, std::span<const Vec2>) -> bool {
  Unwritten("CommonFunctions::IsPointInConvex");
}
auto CommonFunctions::StringToArray2(std::string_view) -> std::vector<std::vector<int>> {
  Unwritten("CommonFunctions::StringToArray2");
}

}  // namespace game
