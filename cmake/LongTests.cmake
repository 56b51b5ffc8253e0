# Read by CTest (not by the configure step): gives the entries that cmake/LongTests.txt names their
# COST, so CTest starts them first. vorn_long_tests(<entries>) looks only at the entries given.
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...), which CTest's scripts do not turn on by themselves
set(_vorn_long_list "${CMAKE_CURRENT_LIST_DIR}/LongTests.txt")
function(vorn_long_tests tests)
  # The entries' list as gtest_discover_tests and cmake/VornTestGroups.cmake leave it: "\;" between names.
  string(REPLACE "\\;" ";" tests "${tests}")
  file(STRINGS "${_vorn_long_list}" lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.+) +([0-9]+) *$")
      set(name "${CMAKE_MATCH_1}")
      if(name IN_LIST tests)
        set_tests_properties("${name}" PROPERTIES COST ${CMAKE_MATCH_2})
      endif()
    endif()
  endforeach()
endfunction()
cmake_policy(POP)
