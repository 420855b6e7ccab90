find_package(GTest REQUIRED)
enable_testing()
include(GoogleTest)

duskmere_sources(support_sources tests/support)
add_library(test_support OBJECT ${support_sources})
duskmere_target(test_support)
target_include_directories(test_support PUBLIC tests)

# The engine's tests do without the game, so they also prove that the engine does.
duskmere_sources(engine_test_sources tests/engine)
add_executable(engine_tests ${engine_test_sources})
duskmere_target(engine_tests engine test_support GTest::gmock)
# The network's tests run an HTTPS server of their own on loopback.
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(engine_tests PRIVATE PkgConfig::httplib)

duskmere_sources(game_test_sources tests/game)
add_executable(game_tests ${game_test_sources})
duskmere_target(game_tests engine game sdk test_support GTest::gmock)

duskmere_sources(sdk_test_sources tests/sdk)
add_executable(sdk_tests ${sdk_test_sources})
duskmere_target(sdk_tests engine sdk test_support GTest::gmock)
# The distribution tests run the configuration tool as a person would (which the tests' programs below
# build, so that the tests compile beside it).

# The content's own test reads the sources for the names that they spell out. It finds them at run time, so
# that the object file is the same in every checkout and comes from the shared cache.
# The tests that need a display run below, on a display of their own, and not here, where they could only
# skip.
foreach(tests engine_tests game_tests sdk_tests)
  gtest_discover_tests(${tests} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-Displayed*"
                       PROPERTIES TIMEOUT 600 ENVIRONMENT "DUSKMERE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endforeach()

# What the tests run: their programs, the programs that their cases start (the exchanges' matrix kills the
# game itself, found beside the tests) and the packaged content, which `./dev test` builds for a chosen few
# cases. Neither the game nor the content is a dependency of the test programs, so that the game's optimising
# link and the packaging run beside the compiling and linking of the tests.
add_custom_target(test_programs)
add_dependencies(test_programs engine_tests game_tests sdk_tests service_peer_tests duskmere service_peer
                 distro_config packaged_content)

duskmere_sources(bench_sources bench)
# The allocation counter, so that a benchmark can report allocations per frame, and the tests' way into a level.
add_executable(benchmarks ${bench_sources} tests/support/allocations.cpp tests/game/level/level_entry.cpp)
find_package(benchmark REQUIRED)
duskmere_target(benchmarks engine game sdk benchmark::benchmark)
duskmere_optimised_link(benchmarks)
target_include_directories(benchmarks PRIVATE bench tests)
add_dependencies(benchmarks packaged_content)

if(DUSKMERE_SANITIZE)
  add_executable(record_fuzzer tests/fuzz/record_fuzzer.cpp)
  duskmere_target(record_fuzzer engine game sdk)
  target_link_options(record_fuzzer PRIVATE -fsanitize=fuzzer)
  # The fuzzer instruments the reader, which the shared precompiled header is not built for.
  set_source_files_properties(src/engine/reflect/record_reader.cpp PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link
                              SKIP_PRECOMPILE_HEADERS ON)
  add_dependencies(record_fuzzer packaged_content)
  add_dependencies(test_programs record_fuzzer)
  add_test(NAME RecordFuzzer COMMAND record_fuzzer -runs=100000 -seed=1 -malloc_limit_mb=256 -close_fd_mask=2)

  # The readers of the services' replies, from the peer's real replies.
  add_executable(reply_fuzzer tests/fuzz/reply_fuzzer.cpp)
  duskmere_target(reply_fuzzer engine game sdk)
  target_link_options(reply_fuzzer PRIVATE -fsanitize=fuzzer)
  set_source_files_properties(src/engine/reflect/json_reader.cpp PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link
                              SKIP_PRECOMPILE_HEADERS ON)
  add_dependencies(reply_fuzzer packaged_content)
  add_dependencies(test_programs reply_fuzzer)
  add_test(NAME ReplyFuzzer
           COMMAND sh -c "rm -rf reply-seeds && \"$0\" -write_seeds reply-seeds && \"$0\" reply-seeds -runs=100000 \
                          -seed=1 -malloc_limit_mb=256 -close_fd_mask=2" $<TARGET_FILE:reply_fuzzer>)
endif()

# A command line that the program cannot follow ends it with status 2 and one line.
add_test(NAME CommandLine COMMAND sh "${PROJECT_SOURCE_DIR}/tests/app/command_line_test.sh" "$<TARGET_FILE:duskmere>")

# The game's folders stand in floors: no header includes a higher floor, and a source file does so only where
# the test's list names the include with its reason.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME IncludeFloors COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tests/tools/include_floors/include_floors.py"
                                    "${PROJECT_SOURCE_DIR}")

# ctest starts the slowest tests first, by their times in earlier runs; a new build has none, and the long
# tests below, declared last, would start last and make the run wait for them. Their COST, about their
# seconds, starts them first there.

# The bot plays the game headless, saving and reloading the run as it goes; any error logged fails the test.
# Each starts afresh in a folder of its own.
function(duskmere_game_test name arguments)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/game_test_runs/${name}")
  add_test(NAME GameTest.${name}
           COMMAND sh -c "rm -rf \"$1\" && exec \"$2\" --headless --seed 7 --data-dir \"$1/data\" \"$3\""
                   sh "${folder}" "$<TARGET_FILE:duskmere>"
                   "testArgs:{\"working_directory\":\"${folder}/test\",${arguments}}")
  set_tests_properties(GameTest.${name} PROPERTIES TIMEOUT 600 LABELS game COST 15)
endfunction()

if(DUSKMERE_SANITIZE)
  # A frame costs many times as much under the sanitizers: the first level, with a save and a reload.
  duskmere_game_test(FirstLevel [["character_id":1,"end_level_id":101]])
else()
  # A whole run to the last boss with each hero. The bot makes its own way: a keeper's exit belongs to no
  # room, and the plain bot looks only for the room's.
  foreach(hero 1 2 3 4)
    duskmere_game_test(WholeRunHero${hero} "\"character_id\":${hero},\"clear_the_way\":true")
  endforeach()
  duskmere_game_test(Hurt [["enable_hurt":true,"end_level_id":102]])
  # Killed at a few moments of a run and started again on its saves, the game finds every file whole.
  add_test(NAME GameTest.Kills
           COMMAND "${PROJECT_SOURCE_DIR}/tools/game_test/kills.sh" -n 6 -t 6 -g "$<TARGET_FILE:duskmere>"
                   "${CMAKE_CURRENT_BINARY_DIR}/game_test_runs/Kills")
  set_tests_properties(GameTest.Kills PROPERTIES TIMEOUT 600 LABELS game COST 20)
  # Fresh online runs through answers broken at random, a few games killed: each booked run is paid once.
  add_test(NAME GameTest.OnlineSoak
           COMMAND "${PROJECT_SOURCE_DIR}/tools/game_test/online_soak.sh" -n 12 -k 3 -j 2
                   -g "$<TARGET_FILE:duskmere>" -p "$<TARGET_FILE:service_peer>"
                   "${CMAKE_CURRENT_BINARY_DIR}/game_test_runs/OnlineSoak")
  set_tests_properties(GameTest.OnlineSoak PROPERTIES TIMEOUT 600 LABELS game COST 25)
endif()

# A won run online, its report and mirrored saves, the same account on a second device, and a kill while the
# saves upload; against a service peer of its own. Its one level is short enough for the sanitizers too.
add_test(NAME GameTest.OnlineRun
         COMMAND "${PROJECT_SOURCE_DIR}/tools/game_test/online_run.sh" -g "$<TARGET_FILE:duskmere>"
                 -p "$<TARGET_FILE:service_peer>" "${CMAKE_CURRENT_BINARY_DIR}/game_test_runs/OnlineRun")
set_tests_properties(GameTest.OnlineRun PROPERTIES TIMEOUT 600 LABELS game COST 15)

# A game whose display goes away in a level ends as on a quit; on a display server of its own.
add_test(NAME LostDisplay COMMAND sh "${PROJECT_SOURCE_DIR}/tests/app/lost_display_test.sh" "$<TARGET_FILE:duskmere>")
set_tests_properties(LostDisplay PROPERTIES TIMEOUT 300 LABELS display COST 6)

# The web view's tests that open real pages need a display, which the test programs above never have: here
# they get one of their own. Its server numbers itself, so that they run beside each other and beside the
# tests of another build. Each runs all its program's cases that need a display, one after another, so it has
# as long as one case of the programs above.
set(display_costs 7 35 70)
foreach(tests engine_tests sdk_tests game_tests)
  list(POP_FRONT display_costs cost)
  add_test(NAME WebViewOnDisplay.${tests}
           COMMAND sh "${PROJECT_SOURCE_DIR}/tests/app/on_a_display.sh" "$<TARGET_FILE:${tests}>"
                   "--gtest_filter=Displayed*:-Displayed/TwoDevicesOneMail.*")
  set_tests_properties(WebViewOnDisplay.${tests} PROPERTIES TIMEOUT 600 LABELS display COST ${cost}
                       ENVIRONMENT "DUSKMERE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endforeach()
# One mail claimed from two devices of an account, through each way of the next starts: some fifteen seconds
# a path, so on a display of their own.
add_test(NAME TwoDevicesOnDisplay
         COMMAND sh "${PROJECT_SOURCE_DIR}/tests/app/on_a_display.sh" "$<TARGET_FILE:game_tests>"
                 "--gtest_filter=Displayed/TwoDevicesOneMail.*")
set_tests_properties(TwoDevicesOnDisplay PROPERTIES TIMEOUT 600 LABELS display COST 40
                     ENVIRONMENT "DUSKMERE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
