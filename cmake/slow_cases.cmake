# ctest starts the slowest tests first, by their times in earlier runs. A new build has none: the seconds of
# the slow tests in a run of each build, which tests/slow_cases.txt lists, stand in for those times until the
# build has its own. The test programs' cases are known only as the tests run, after each program has listed
# its own, so they read the list then; the tests declared here read it now.
if(DUSKMERE_SANITIZE)
  set(slow_cases_column 2)
else()
  set(slow_cases_column 1)
endif()
set(slow_cases_list ${PROJECT_SOURCE_DIR}/tests/slow_cases.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${slow_cases_list})
set(slow_cases_pattern "^([0-9.]+) +([0-9.]+) +(.+)$")

file(CONFIGURE OUTPUT slow_cases.cmake @ONLY CONTENT [[
file(STRINGS "@slow_cases_list@" slow_cases REGEX "^[^#]")
foreach(slow_case IN LISTS slow_cases)
  string(REGEX MATCH "@slow_cases_pattern@" slow_case "${slow_case}")
  if(CMAKE_MATCH_@slow_cases_column@ GREATER 0)
    set_tests_properties("${CMAKE_MATCH_3}" PROPERTIES COST "${CMAKE_MATCH_@slow_cases_column@}")
  endif()
endforeach()
]])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/slow_cases.cmake)

file(STRINGS ${slow_cases_list} slow_cases REGEX "^[^#]")
foreach(slow_case IN LISTS slow_cases)
  string(REGEX MATCH "${slow_cases_pattern}" slow_case "${slow_case}")
  if(CMAKE_MATCH_${slow_cases_column} GREATER 0 AND TEST "${CMAKE_MATCH_3}")
    set_tests_properties("${CMAKE_MATCH_3}" PROPERTIES COST "${CMAKE_MATCH_${slow_cases_column}}")
  endif()
endforeach()
