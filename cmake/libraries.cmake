find_package(PkgConfig REQUIRED)
pkg_check_modules(system REQUIRED IMPORTED_TARGET
  sdl2 SDL2_image epoxy freetype2 fontconfig icu-uc icu-i18n openal alsa libcrypto libssl libcurl zlib fmt polyclipping)
find_library(BOX2D box2d REQUIRED)

# Movies: their decoder lives in a module of its own, below.
pkg_check_modules(ffmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

# The immediate-mode GUI's headers are seen only by the one file that wraps it.
pkg_check_modules(imgui REQUIRED imgui)

add_library(libraries INTERFACE)
target_link_libraries(libraries INTERFACE PkgConfig::system ${BOX2D} ${imgui_LIBRARIES})
target_compile_definitions(libraries INTERFACE MSGPACK_NO_BOOST)

# The one precompiled header. It holds none of our own, so it is never rebuilt.
file(CONFIGURE OUTPUT precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_link_libraries(precompiled PRIVATE libraries)
target_precompile_headers(precompiled PRIVATE
  <algorithm> <any> <array> <bit> <bitset> <cassert> <charconv> <chrono> <cmath> <compare> <coroutine>
  <cstdint> <cstring> <deque> <exception> <filesystem> <functional> <limits> <list> <map> <memory> <numbers>
  <numeric> <optional> <queue> <set> <source_location> <span> <stdexcept> <string> <string_view> <tuple>
  <unordered_map> <unordered_set> <utility> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# The compiled header holds the checkout's path, so ccache is given its list of headers to hash in its place.
get_target_property(precompiled_headers precompiled PRECOMPILE_HEADERS)
file(CONFIGURE OUTPUT CMakeFiles/precompiled.dir/cmake_pch.hxx.pch.sum CONTENT "${precompiled_headers}")
set_target_properties(precompiled PROPERTIES CXX_COMPILER_LAUNCHER "")

# The in-app web view's browser engine, in a module of its own that the web view loads when a page is first
# opened: the programs link none of its many libraries, so the game's start maps none of them. Its headers
# reach only the module's one file. Every program that links the libraries has it built beside it.
pkg_check_modules(webkit REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
add_library(duskmere_browser MODULE ${PROJECT_SOURCE_DIR}/src/browser/browser_module.cpp)
target_include_directories(duskmere_browser PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(duskmere_browser PRIVATE PkgConfig::webkit PkgConfig::system)
set_target_properties(duskmere_browser PROPERTIES OUTPUT_NAME duskmere_browser CXX_VISIBILITY_PRESET hidden)
add_dependencies(libraries duskmere_browser)

# The movie decoder likewise: FFmpeg and the some eighty libraries it brings are mapped at the first movie,
# not at the start.
add_library(duskmere_movie MODULE ${PROJECT_SOURCE_DIR}/src/movie/movie_module.cpp)
target_include_directories(duskmere_movie PRIVATE ${PROJECT_SOURCE_DIR}/src)
pkg_check_modules(fmtlib REQUIRED IMPORTED_TARGET fmt)
target_link_libraries(duskmere_movie PRIVATE PkgConfig::ffmpeg PkgConfig::fmtlib)
set_target_properties(duskmere_movie PROPERTIES OUTPUT_NAME duskmere_movie CXX_VISIBILITY_PRESET hidden)
add_dependencies(libraries duskmere_movie)
