# Packages content/ into the build folder, beside the program.
duskmere_sources(packager_sources tools/packager)
add_executable(packager ${packager_sources})
duskmere_target(packager engine)
target_include_directories(packager PRIVATE tools)
# Making the music and drawing the movies take minutes without optimisation.
set_source_files_properties(tools/packager/sound/synthesizer.cpp tools/packager/movie/movie_frames.cpp PROPERTIES
                            COMPILE_OPTIONS "-O2;-fno-sanitize=all" SKIP_PRECOMPILE_HEADERS ON)
pkg_check_modules(xml REQUIRED IMPORTED_TARGET libxml-2.0)
# It encodes the movies with FFmpeg itself, which the game only reaches through its movie module.
target_link_libraries(packager PRIVATE PkgConfig::xml PkgConfig::ffmpeg)

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS content/*)
list(JOIN content_files "\n" content_list)
file(CONFIGURE OUTPUT content_files.txt CONTENT "${content_list}" @ONLY)  # Changes when a file is removed.
add_custom_command(
  OUTPUT content/catalogue.json
  COMMAND packager ${PROJECT_SOURCE_DIR}/content ${PROJECT_BINARY_DIR}/content
  DEPENDS packager ${content_files} ${PROJECT_BINARY_DIR}/content_files.txt
  COMMENT "Packaging the content")
add_custom_target(packaged_content ALL DEPENDS content/catalogue.json)
add_dependencies(duskmere packaged_content)

add_executable(content_check tools/content_check/main.cpp)
duskmere_target(content_check engine game sdk)
add_custom_command(
  OUTPUT content_checked
  COMMAND content_check content
  COMMAND ${CMAKE_COMMAND} -E touch content_checked
  DEPENDS content_check packaged_content ${PROJECT_BINARY_DIR}/content/catalogue.json
  COMMENT "Checking the content")
add_custom_target(checked_content ALL DEPENDS content_checked)
