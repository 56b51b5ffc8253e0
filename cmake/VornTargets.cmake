# vorn_library(<name> [QT] [DEPS <targets>...])
#   A static library vorn_<name> from every .cpp in the calling folder (not its subfolders).
#   Include paths are rooted at src/, so code includes "base/Uuid.h", "model/DuziGroup.h".
#   QT turns on moc/rcc for the folder; only toolkit/render, duzi/*, settings and the like need it.
function(vorn_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target vorn_${name})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # A folder of headers only (or one just started) still gives a target to link against.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(ARG_QT AND sources)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${target})
endfunction()

# vorn_tests(<label> [QT] [DEPS <targets>...] [SOURCES <files>...])
#   One GoogleTest program per tests/ folder from its .cpp files; every case is a CTest test
#   labelled <label>, so `ctest -L <label>` runs one subsystem.
function(vorn_tests label)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return() # a folder whose tests are still to come
  endif()
  string(REPLACE "/" "_" flat ${label})
  get_filename_component(leaf ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(target tests_${flat}_${leaf})
  add_executable(${target} ${sources} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VORN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vorn_bench(<name> SOURCES <files>... DEPS <targets>...)
function(vorn_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
