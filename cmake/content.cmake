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

# The slow results, the sounds, the movies and the traced shapes, are kept in a cache that every checkout on
# the machine shares, as the compiled objects are, so that a new clone packages in seconds. Each result goes
# under the packager's identity, a digest of all that makes it but its input: the sources of the packager and
# of the engine that it links, the compiler and the libraries' versions. Both builds' packagers make the same
# bytes (the slow steps are optimised in each, and no build fuses a multiply with an add), so they share it.
set(DUSKMERE_CONTENT_CACHE ${duskmere_shared_cache}/content
    CACHE PATH "The packager's cache, which checkouts share")
file(GLOB_RECURSE packager_inputs CONFIGURE_DEPENDS tools/packager/* src/engine/*)
list(APPEND packager_inputs ${PROJECT_SOURCE_DIR}/cmake/content.cmake
     ${PROJECT_SOURCE_DIR}/cmake/toolchain.cmake ${PROJECT_SOURCE_DIR}/CMakePresets.json)
list(JOIN packager_inputs "\n" packager_input_list)
file(CONFIGURE OUTPUT packager_inputs.txt CONTENT "${packager_input_list}")
set(packager_libraries "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "^(system|ffmpeg|xml)_.+_VERSION$")
foreach(variable IN LISTS variables)
  string(APPEND packager_libraries " ${variable}=${${variable}}")
endforeach()
add_custom_command(
  OUTPUT packager_identity.txt
  COMMAND ${CMAKE_COMMAND} -DLIST=packager_inputs.txt -DROOT=${PROJECT_SOURCE_DIR}
          "-DEXTRA=${packager_libraries}" -DOUTPUT=packager_identity.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/packager_identity.cmake
  DEPENDS ${packager_inputs} ${PROJECT_BINARY_DIR}/packager_inputs.txt
          ${PROJECT_SOURCE_DIR}/cmake/packager_identity.cmake
  COMMENT "Naming the packager")

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS content/*)
list(JOIN content_files "\n" content_list)
file(CONFIGURE OUTPUT content_files.txt CONTENT "${content_list}" @ONLY)  # Changes when a file is removed.
add_custom_command(
  OUTPUT content/catalogue.json
  COMMAND packager ${PROJECT_SOURCE_DIR}/content ${PROJECT_BINARY_DIR}/content ${DUSKMERE_CONTENT_CACHE}
          ${PROJECT_BINARY_DIR}/packager_identity.txt
  DEPENDS packager ${content_files} ${PROJECT_BINARY_DIR}/content_files.txt
          ${PROJECT_BINARY_DIR}/packager_identity.txt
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
