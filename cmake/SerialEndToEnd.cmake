# Read by CTest (not by the configure step) for each end-to-end program: its cases that
# cmake/SerialEndToEndTests.txt names, by suite or as Suite.Case, run alone (RUN_SERIAL).
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...), which CTest's scripts do not turn on by themselves
set(_vorn_serial_list "${CMAKE_CURRENT_LIST_DIR}/SerialEndToEndTests.txt")
function(vorn_serial_end_to_end tests)
  file(STRINGS "${_vorn_serial_list}" serial REGEX "^[^#]")
  list(TRANSFORM serial STRIP)
  foreach(test IN LISTS tests)
    string(REGEX REPLACE "\\..*$" "" suite "${test}")
    if(test IN_LIST serial OR suite IN_LIST serial)
      set_tests_properties("${test}" PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endfunction()
cmake_policy(POP)
