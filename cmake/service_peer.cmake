# The service peer, which plays the maker's servers on loopback: a library that tests link, and the program.
duskmere_sources(service_peer_sources tools/service_peer)
# The distribution folder needs the kit, which the library does without, so that every test program can link it.
list(FILTER service_peer_sources EXCLUDE REGEX "/tools/service_peer/(main|distribution)\\.cpp$")
add_library(service_peer_lib STATIC ${service_peer_sources})
duskmere_target(service_peer_lib)
pkg_check_modules(peer_libraries REQUIRED IMPORTED_TARGET cpp-httplib sqlite3 openssl zlib)
target_link_libraries(service_peer_lib PRIVATE PkgConfig::peer_libraries)
target_include_directories(service_peer_lib PUBLIC tools)

add_executable(service_peer tools/service_peer/main.cpp tools/service_peer/distribution.cpp)
duskmere_target(service_peer engine sdk service_peer_lib)
# Its distribution folder is written with the kit's keys from the packaged content beside it.
add_dependencies(service_peer packaged_content)

# Every test program may start a peer through the fixture in tests/support.
target_link_libraries(test_support INTERFACE service_peer_lib)

pkg_check_modules(curl REQUIRED IMPORTED_TARGET libcurl)
duskmere_sources(service_peer_test_sources tests/tools/service_peer)
add_executable(service_peer_tests ${service_peer_test_sources} tools/service_peer/distribution.cpp)
duskmere_target(service_peer_tests engine sdk service_peer_lib test_support GTest::gmock PkgConfig::curl
                PkgConfig::peer_libraries)
gtest_discover_tests(service_peer_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
add_test(NAME ServicePeerProgram COMMAND sh "${PROJECT_SOURCE_DIR}/tests/tools/service_peer/program_test.sh"
                                         "$<TARGET_FILE:service_peer>")

# The service benchmarks talk to a peer of their own, and to it with bare libcurl as their yardstick.
target_link_libraries(benchmarks PRIVATE service_peer_lib PkgConfig::curl)
# The transport's tests read the settings that the peer's distribution folder holds.
target_sources(sdk_tests PRIVATE tools/service_peer/distribution.cpp)
target_sources(game_tests PRIVATE tools/service_peer/distribution.cpp)
