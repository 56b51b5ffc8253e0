# Read by CTest (not by the configure step), from cmake/VornTestGroups.cmake: the seconds that
# cmake/LongTests.txt gives a grouped entry decide how many entries its cases are dealt into, and the
# COST of each, so that CTest starts the dearest first.
set(VORN_LONG_TESTS_LIST "${CMAKE_CURRENT_LIST_DIR}/LongTests.txt")
# Sets <out> to the seconds the list gives entry <name>, or to nothing when it does not name it.
function(vorn_long_test_seconds name out)
  set(seconds "")
  file(STRINGS "${VORN_LONG_TESTS_LIST}" lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.+) +([0-9]+) *$" AND CMAKE_MATCH_1 STREQUAL name)
      set(seconds "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${seconds}" PARENT_SCOPE)
endfunction()
