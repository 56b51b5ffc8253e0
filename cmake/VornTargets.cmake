# The flags of test code (test programs and their support files; the libraries under test keep the
# build type's). -Og with line tables: under the sanitizers a test file compiles in about 60% of the
# CPU time -O1 takes (their instrumented code is what the optimiser spends its time on), the pixel
# tests run as fast, and a failure still points at its line.
set(VORN_TEST_CODE_LEVEL -Og)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # clang has no lighter level than -O1 but -O0, and at -O0 it compiles a batch of sanitised test
  # files in about half the CPU time of either.
  set(VORN_TEST_CODE_LEVEL -O0)
endif()
set(VORN_TEST_CODE_FLAGS $<$<CONFIG:RelWithDebInfo>:${VORN_TEST_CODE_LEVEL} -g1>)
# The address sanitizer checks test code's memory accesses through calls into its runtime instead of
# inline: the same checks, about a tenth less compile time for a batch of test files; the code under
# test keeps its inline checks, where the suite spends its time.
set(VORN_ASAN_CALLS --param=asan-instrumentation-with-call-threshold=0)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VORN_ASAN_CALLS "SHELL:-mllvm -asan-instrumentation-with-call-threshold=0")
endif()
if(VORN_SANITIZE)
  list(APPEND VORN_TEST_CODE_FLAGS ${VORN_ASAN_CALLS})
endif()
# The suite's build compiles the libraries that do not draw the ring (settings, windows, model,
# platform, updates, ...) at the same -Og: the optimiser's work on sanitised code is most of the
# build's CPU time and their tests do not wait on their speed. The drawing libraries (toolkit/, duzi/)
# keep -O1, as the pixel tests spend their time there; their hottest files ask for -O3 themselves.
# The release build keeps its -O2 everywhere. clang reads -Og as -O1: at -O0 these libraries compiled
# in about half the CPU time, but their folders' tests took about as much CPU time more, and the
# program's slower main thread made the desktop watchdog close rings in end-to-end cases.
# As in test code, the address sanitizer's checks of these libraries are calls into its runtime rather
# than inline: the same checks, 6-9% less compile time for a batch.
set(VORN_LIGHT_LIBRARY_FLAGS)
if(VORN_SANITIZE)
  set(VORN_LIGHT_LIBRARY_FLAGS $<$<CONFIG:RelWithDebInfo>:-Og -g1> ${VORN_ASAN_CALLS})
endif()
set(VORN_DRAWING_FOLDERS toolkit duzi)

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
    _vorn_batch_order(sources "${sources}")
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
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" top_folder "${folder}")
  if(sources AND NOT top_folder IN_LIST VORN_DRAWING_FOLDERS)
    target_compile_options(${target} PRIVATE ${VORN_LIGHT_LIBRARY_FLAGS})
  endif()
  # The address sanitizer's stack-use-after-return check only runs when ASAN_OPTIONS asks for it, which
  # no run of the suite does, yet by default every function with locals carries the code for it: left
  # out, a library batch compiled for 5-20% less CPU time. Every check that runs stays.
  if(sources AND VORN_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -fsanitize-address-use-after-return=never)
  endif()
  # A folder's files include the same Qt and project headers: compiled in batches they cost a
  # fraction of the compile time. VORN_UNITY_LIBRARIES=OFF compiles them one by one, which recompiles
  # less after editing a single file.
  if(VORN_UNITY_LIBRARIES AND sources)
    _vorn_batches(${target} ${sources_XLIB})
  endif()
  # No precompiled Qt header for the window libraries: it saved about an eighth of their compile time
  # but names the build folder inside it, so the compiler cache could serve no other clone.
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${target})
endfunction()

# vorn_tests(<label> [QT] [DEPS <targets>...] [SOURCES <files>...] [E2E <files>...])
#   One GoogleTest program per tests/ folder from its .cpp files; every case is a CTest test
#   labelled <label>, so `ctest -L <label>` runs one subsystem.
#   E2E names the folder's test files that start Xvfb or the real program. They build into a second
#   program, <target>_e2e, whose cases are labelled e2e as well: `ctest -L e2e` runs the slow ones
#   and `ctest -L <label> -LE e2e` the quick rest. Both programs get the folder's support files (the
#   .cpp files not named *Test.cpp) and SOURCES.
#   With VORN_JOINED_TESTS neither program is built on its own: their files join one program with
#   the other folders' of its kind, quick and end-to-end apart (see _vorn_test_join), and <target> and
#   <target>_e2e are interface libraries that carry what the folder adds for its files
#   (vorn_test_include_directories, vorn_test_compile_definitions, vorn_test_link_libraries,
#   add_dependencies). The entries keep their names, labels and working folders either way.
function(vorn_tests label)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SOURCES;E2E" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return() # a folder whose tests are still to come
  endif()
  string(REPLACE "/" "_" flat ${label})
  get_filename_component(leaf ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(target tests_${flat}_${leaf})

  set(e2e_sources)
  foreach(file IN LISTS ARG_E2E)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    if(NOT EXISTS ${path})
      # A renamed or moved file would otherwise lose its e2e label without a word.
      message(FATAL_ERROR "vorn_tests(${label}): E2E file ${file} is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    list(APPEND e2e_sources ${path})
  endforeach()
  set(support ${sources})
  list(FILTER support EXCLUDE REGEX "Test\\.cpp$")
  list(REMOVE_ITEM sources ${e2e_sources})
  # A Qt end-to-end program keeps Qt's font and bus caches out of leak reports; one definition for the
  # whole program, as its files join those of other folders.
  if(ARG_QT AND e2e_sources)
    list(APPEND support ${CMAKE_SOURCE_DIR}/tests/support/QtLeakSuppressions.cpp)
  endif()

  if(VORN_JOINED_TESTS)
    _vorn_test_join(${target} "${label}" "${sources};${ARG_SOURCES}")
    if(e2e_sources)
      _vorn_test_join(${target}_e2e "${label};e2e" "${e2e_sources};${support};${ARG_SOURCES}" e2e_)
    endif()
  else()
    _vorn_test_program(${target} "${label}" "${sources};${ARG_SOURCES}")
    if(e2e_sources)
      _vorn_test_program(${target}_e2e "${label};e2e" "${e2e_sources};${support};${ARG_SOURCES}")
    endif()
  endif()
endfunction()

# A list of test sources as absolute paths (relative ones are the calling folder's), without empties.
function(_vorn_absolute_sources out sources)
  set(absolute)
  foreach(file IN LISTS sources)
    if(NOT file STREQUAL "")
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND absolute ${file})
    endif()
  endforeach()
  set(${out} ${absolute} PARENT_SCOPE)
endfunction()

# One test program and its cases in CTest; the caller's ARG_DEPS and ARG_QT apply.
function(_vorn_test_program program labels program_sources)
  # Support files shared across folders come compiled once (see vorn_test_shared below).
  set(own_sources)
  set(shared)
  _vorn_absolute_sources(program_sources "${program_sources}")
  foreach(file IN LISTS program_sources)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    list(FIND VORN_SHARED_TEST_SOURCES ${relative} index)
    if(index EQUAL -1)
      list(APPEND own_sources ${file})
    else()
      get_filename_component(stem ${file} NAME_WE)
      list(APPEND shared vorn_test_${stem})
    endif()
  endforeach()
  _vorn_batch_order(program_sources "${own_sources}")
  add_executable(${program} ${program_sources})
  target_link_libraries(${program} PRIVATE ${shared} ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  _vorn_libraries_first(${program} ${ARG_DEPS})
  # Helpers every test folder may share (one application, a click, the shown brand, a temporary
  # folder), and the folders of the tree and the build.
  target_link_libraries(${program} PRIVATE vorn_test_paths)
  if(ARG_QT)
    set_target_properties(${program} PROPERTIES AUTOMOC ON)
    target_link_libraries(${program} PRIVATE vorn_test_pixels)
  endif()
  # Test code runs once per build and is mostly GoogleTest's macros: the libraries under test keep the
  # build type's flags, test files get VORN_TEST_CODE_FLAGS.
  target_compile_options(${program} PRIVATE ${VORN_TEST_CODE_FLAGS})
  # Test files of a folder include the same headers and instantiate the same templates: compiled in
  # batches they cost well under half the compile time. VORN_UNITY_TESTS=OFF compiles them one by one,
  # which recompiles less after editing a single test file.
  if(VORN_UNITY_TESTS)
    _vorn_batches(${program} ${program_sources_XLIB} ${VORN_UNITY_TEST_FILES})
  endif()
  # No precompiled header yet. Under clang one shared by the test programs (GoogleTest, the standard
  # library, Qt's common headers) cut a Qt test batch's parsing from about 6 s to 2 s of 23 s, but the
  # compiler cache could not serve it to a clone in another folder: the compiled header records the
  # folder it was built in, and a batch preprocessed against a header taken from the cache names that
  # other clone's folder, so every batch missed. It also needs test code position-independent
  # throughout (one header must fit Qt and plain programs) and a second header without Qt.
  if("e2e" IN_LIST labels)
    _vorn_test_cases_alone(${program} "${labels}")
  else()
    _vorn_test_suites_together(${program} "${labels}")
  endif()
endfunction()

# Every quick test program starts as one batch of its own: the compiler emits GoogleTest's, Qt's and the
# standard library's templates, and the project headers the folders share, once per batch, and the
# linker reads the libraries whole once per program. Joined, the quick programs of one kind (plain,
# plain with the shown brand, Qt, Qt with an offscreen application made for every case) are four
# programs whose batches mix the folders' files. Kinds stay apart because their processes differ
# before the first case: a program with QtEnvironment makes its application first, the others make
# their own; a plain program whose files show the brand users see has it set from the start, where
# the others keep the built-in one.
# A file's cases still run as entries named after its folder's program, with its labels and in its
# build folder: cmake/VornTestGroups.cmake reads each case's file from the program's listing.
# An interface library under the folder's program name carries what the folder adds for its files.
# The end-to-end programs (kind_prefix e2e_) join by the same kinds, apart from the quick ones: their
# cases keep a process each (_vorn_test_cases_alone), and they need the real program and X servers.
function(_vorn_test_join program labels program_sources)
  set(kind_prefix "")
  if(ARGC GREATER 3)
    set(kind_prefix "${ARGV3}")
  endif()
  _vorn_absolute_sources(files "${program_sources}")
  set(kind plain)
  # Test files that show the brand users see set it while the program starts (tests/support/
  # ShownBrand.h), before any case; a plain folder that does so joins the others that do.
  foreach(file IN LISTS files)
    if(file MATCHES "\\.cpp$")
      file(STRINGS ${file} brand REGEX "#include [<\"]ShownBrand\\.h")
      if(brand)
        set(kind plain_shown_brand)
      endif()
    endif()
  endforeach()
  if(ARG_QT)
    set(kind qt)
    if(files MATCHES "/tests/support/QtEnvironment\\.cpp(;|$)")
      set(kind qt_offscreen)
    endif()
  endif()
  set(kind ${kind_prefix}${kind})
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    # Which folder program a case belongs to, by the file that defines it.
    string(MAKE_C_IDENTIFIER "${relative}" key)
    set_property(GLOBAL APPEND PROPERTY VORN_JOINED_${kind}_OWNERS_${key} ${program})
  endforeach()
  add_library(${program} INTERFACE)
  target_link_libraries(${program} INTERFACE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VORN_JOINED_${kind}_FILES ${files})
  # The labels as one field of the member (an end-to-end program has two).
  string(REPLACE ";" "," member_labels "${labels}")
  set_property(GLOBAL APPEND PROPERTY VORN_JOINED_${kind}_MEMBERS "${program}|${member_labels}|${CMAKE_CURRENT_BINARY_DIR}")
  set_property(GLOBAL APPEND PROPERTY VORN_JOINED_${kind}_DEPS ${ARG_DEPS})
endfunction()

# The joined programs, once every folder has added its files (the top CMakeLists.txt calls this).
function(vorn_joined_test_programs)
  foreach(kind plain plain_shown_brand qt qt_offscreen e2e_plain e2e_plain_shown_brand e2e_qt e2e_qt_offscreen)
    get_property(members GLOBAL PROPERTY VORN_JOINED_${kind}_MEMBERS)
    if(NOT members)
      continue()
    endif()
    get_property(files GLOBAL PROPERTY VORN_JOINED_${kind}_FILES)
    get_property(deps GLOBAL PROPERTY VORN_JOINED_${kind}_DEPS)
    list(REMOVE_DUPLICATES files)
    list(REMOVE_DUPLICATES deps)
    set(programs)
    # Read by cmake/VornTestGroups.cmake: each folder program's labels and build folder, and the
    # folder program of each file.
    set(VORN_JOINED_CONTENT "set(VORN_GROUP_JOINED TRUE)\n")
    foreach(member IN LISTS members)
      string(REPLACE "|" ";" fields "${member}")
      list(GET fields 0 name)
      list(GET fields 1 member_labels)
      string(REPLACE "," ";" member_labels "${member_labels}")
      list(GET fields 2 member_dir)
      list(APPEND programs ${name})
      string(APPEND VORN_JOINED_CONTENT
        "set(VORN_GROUP_LABELS_${name} [==[${member_labels}]==])\n"
        "set(VORN_GROUP_DIR_${name} [==[${member_dir}]==])\n")
    endforeach()
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
      string(MAKE_C_IDENTIFIER "${relative}" key)
      get_property(owners GLOBAL PROPERTY VORN_JOINED_${kind}_OWNERS_${key})
      list(REMOVE_DUPLICATES owners)
      # A support file several folders list defines no cases of its own; only a file one folder owns
      # can name the entries of the cases it defines.
      list(LENGTH owners count)
      if(count EQUAL 1)
        string(APPEND VORN_JOINED_CONTENT "set(VORN_GROUP_OWNER_${key} ${owners})\n")
      endif()
    endforeach()
    set(ARG_QT)
    if(kind MATCHES "^(e2e_)?qt")
      set(ARG_QT TRUE)
    endif()
    # The folders' libraries come through their interface libraries (an imported target such as
    # Qt6::Test is known only in the folder that found it); the project's own are named here too, so
    # the program reads them whole first (_vorn_libraries_first).
    list(FILTER deps INCLUDE REGEX "^vorn_")
    set(ARG_DEPS ${deps} ${programs})
    set(labels "")
    if(kind MATCHES "^e2e_")
      set(labels e2e)
    endif()
    _vorn_test_program(tests_joined_${kind} "${labels}" "${files}")
    if(kind MATCHES "^e2e_")
      _vorn_project_headers_first(tests_joined_${kind} "${files}")
    endif()
  endforeach()
endfunction()

# Nearly every end-to-end file includes Xlib, whose macros (Success, None, Bool, ...) break a project
# header parsed after another file's Xlib in the same batch. Each batch of such a program reads the
# project headers (of src/) that those files include first, before any file: their include guards
# then keep them from being parsed again after Xlib. Headers that include Xlib themselves stay where
# their files put them.
function(_vorn_project_headers_first target files)
  get_target_property(before ${target} UNITY_BUILD_CODE_BEFORE_INCLUDE)
  if(NOT before)
    return()
  endif()
  set(headers)
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${file} xlib REGEX "${VORN_XLIB_INCLUDE}")
    if(NOT xlib)
      continue()
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"[A-Za-z0-9_/]+\\.h\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${header} OR header MATCHES "^platform/x11/")
        continue()
      endif()
      file(STRINGS ${CMAKE_SOURCE_DIR}/src/${header} header_xlib REGEX "${VORN_XLIB_INCLUDE}")
      if(NOT header_xlib)
        list(APPEND headers ${header})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  list(TRANSFORM headers PREPEND "#include \"")
  list(TRANSFORM headers APPEND "\"")
  list(JOIN headers "\n" project)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE "${before}\n${project}")
endfunction()

# What a folder adds for its test program's files: include folders, compile definitions and libraries
# (PRIVATE to a program of its own, passed on by the interface library of a joined one).
function(_vorn_test_scope program out)
  get_target_property(type ${program} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(${out} INTERFACE PARENT_SCOPE)
  else()
    set(${out} PRIVATE PARENT_SCOPE)
  endif()
endfunction()
function(vorn_test_include_directories program)
  _vorn_test_scope(${program} scope)
  target_include_directories(${program} ${scope} ${ARGN})
endfunction()
function(vorn_test_compile_definitions program)
  _vorn_test_scope(${program} scope)
  target_compile_definitions(${program} ${scope} ${ARGN})
endfunction()
function(vorn_test_link_libraries program)
  _vorn_test_scope(${program} scope)
  target_link_libraries(${program} ${scope} ${ARGN})
endfunction()

# The linker keeps the first copy it meets of a function defined in a header (a layer's copy, a
# string's compare, a variant's visit), and a program's own objects come first: the libraries' code
# then ran the test files' unoptimised copies, which made the sanitised pixel suites two to three
# times slower. The libraries a test program or benchmark drives are read whole ahead of its own
# objects (link options come before the objects), so their copies win; its own code calls the same
# functions, only optimised. The generator expression: some libraries are defined after the
# programs that name them.
function(_vorn_libraries_first program)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^vorn_" AND NOT dep MATCHES "^vorn_test_")
      target_link_options(${program} PRIVATE
        "$<$<STREQUAL:$<TARGET_PROPERTY:${dep},TYPE>,STATIC_LIBRARY>:-Wl,--whole-archive,$<TARGET_FILE:${dep}>,--no-whole-archive>")
    endif()
  endforeach()
endfunction()

# End-to-end cases: one CTest entry, and one process, per case. Each starts its own X server, session
# bus and folders, so cases may run side by side; each asks for two processors, so a machine busy with
# other test programs leaves them room (scripts/test runs them after the rest, five at a time on eight
# cores). The suites and cases in cmake/SerialEndToEndTests.txt run alone.
function(_vorn_test_cases_alone program labels)
  if(VORN_JOINED_CONTENT)
    # A joined program: cmake/VornTestGroups.cmake names each case's entry as below, with the labels
    # and build folder of the folder program whose file defines it.
    _vorn_test_groups_include(${program} "${labels}" "set(VORN_GROUP_CASES_ALONE TRUE)\n")
    return()
  endif()
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  # The cases are only known when CTest runs the program, and gtest_discover_tests hands its
  # PROPERTIES on as a flat list, which splits a list of labels. So the labels are set by a
  # script CTest reads after the discovered cases, from the list of them it leaves behind.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake)
  file(WRITE ${label_script}
    "if(${program}_TESTS)\n"
    "  set_tests_properties(\${${program}_TESTS} PROPERTIES LABELS \"${labels}\" PROCESSORS 2)\n"
    "  include([==[${CMAKE_SOURCE_DIR}/cmake/SerialEndToEnd.cmake]==])\n"
    "  vorn_serial_end_to_end(\"\${${program}_TESTS}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# Other test programs: one CTest entry per GoogleTest suite, <program>:<suite>, whose cases run in one
# process. Starting a sanitised test program costs over a CPU-second, more than most cases take, and
# the suite had some 2,600 cases. cmake/VornTestGroups.cmake lists the cases when CTest runs (as
# gtest_discover_tests does); the suites and cases in cmake/SeparateProcessTests.txt keep a process,
# and an entry named <suite>.<case>, each.
function(_vorn_test_suites_together program labels)
  _vorn_test_groups_include(${program} "${labels}" "set(VORN_GROUP_CASES_ALONE FALSE)\n")
endfunction()

# The file CTest reads to list a program's cases through cmake/VornTestGroups.cmake. Every such file
# is read in one scope, so each sets all that it means (mode: one entry per suite or per case).
function(_vorn_test_groups_include program labels mode)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}_groups_include.cmake)
  string(CONCAT content
    "${mode}"
    "set(VORN_GROUP_PROGRAM [==[$<TARGET_FILE:${program}>]==])\n"
    "set(VORN_GROUP_NAME ${program})\n"
    "set(VORN_GROUP_LABELS [==[${labels}]==])\n"
    "set(VORN_GROUP_TESTS_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${program}_groups.cmake]==])\n"
    "set(VORN_GROUP_SEPARATE [==[${CMAKE_SOURCE_DIR}/cmake/SeparateProcessTests.txt]==])\n"
    "set(VORN_GROUP_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(VORN_GROUP_CALLER [==[${include_file}]==])\n"
    "${VORN_JOINED_CONTENT}"
    "include([==[${CMAKE_SOURCE_DIR}/cmake/VornTestGroups.cmake]==])\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The folders of the tree and of the build, for every test program: tests/support/BuildPaths.h is
# force-included into each test file and answered by one file generated here, so no test file's
# compile command or text names the clone's folder and the compiler cache serves any clone.
# Linking vorn_test_paths brings the header, its folder (tests/support) and the answer.
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildPaths.cpp.in ${CMAKE_BINARY_DIR}/vorn_test_paths/BuildPaths.cpp @ONLY)
add_library(vorn_test_paths STATIC ${CMAKE_BINARY_DIR}/vorn_test_paths/BuildPaths.cpp)
target_include_directories(vorn_test_paths PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_options(vorn_test_paths INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include BuildPaths.h>")

# The pixel tests' comparisons (ImageDifference.h, NeighbourhoodBound.h in tests/support) visit every
# channel of every pixel of each frame a test draws: compiled as test code (-Og, checks as calls) they
# took half to four fifths of the largest pixel cases' CPU time. Compiled once with the drawing
# libraries' flags they stay sanitised, with the same checks inline. Linked by every Qt test program.
add_library(vorn_test_pixels STATIC ${CMAKE_SOURCE_DIR}/tests/support/ImageDifference.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/NeighbourhoodBound.cpp)
target_link_libraries(vorn_test_pixels PUBLIC vorn_test_paths Qt6::Gui)

# Support files that test programs of many folders share (a private X server, X11 helpers, the real
# program started as a user would, a Qt application on Xvfb or offscreen) are compiled once, as object
# libraries vorn_test_<file name>, rather than again in every program that lists them: vorn_tests
# swaps a listed file for its library, and other test programs link it by name. Objects rather than
# a static library, so a file's static registrations (QtEnvironment's GoogleTest environment) still
# run in every program.
set(VORN_SHARED_TEST_SOURCES)
function(vorn_test_shared file)
  get_filename_component(stem ${file} NAME_WE)
  add_library(vorn_test_${stem} OBJECT ${CMAKE_SOURCE_DIR}/${file})
  target_include_directories(vorn_test_${stem} PUBLIC ${CMAKE_SOURCE_DIR}/tests/platform/x11)
  target_link_libraries(vorn_test_${stem} PUBLIC vorn_test_paths ${ARGN})
  # The flags of the test programs they join.
  target_compile_options(vorn_test_${stem} PRIVATE ${VORN_TEST_CODE_FLAGS})
  set(VORN_SHARED_TEST_SOURCES ${VORN_SHARED_TEST_SOURCES} ${file} PARENT_SCOPE)
endfunction()
vorn_test_shared(tests/platform/x11/XvfbServer.cpp Qt6::Core)
vorn_test_shared(tests/platform/x11/X11TestSupport.cpp X11::X11 X11::Xtst)
vorn_test_shared(tests/support/RunningVorn.cpp)
vorn_test_shared(tests/support/QtOnXvfb.cpp Qt6::Widgets GTest::gtest X11::X11)
vorn_test_shared(tests/support/QtEnvironment.cpp Qt6::Widgets GTest::gtest)
vorn_test_shared(tests/support/QtLeakSuppressions.cpp)

# vorn_bench(<name> SOURCES <files>... DEPS <targets>...)
#   A support file of the tests that vorn_test_shared compiles once is linked rather than compiled again.
#   In the suite's build a benchmark runs one short pass whose figures mean nothing: its own code is
#   compiled -O0 with no sanitizer of its own (the libraries it drives stay sanitised, optimised and
#   checked as it runs them, and are read whole ahead of it), and a program's files share a batch; the
#   release build keeps its -O2 and compiles them one by one.
function(vorn_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  set(own_sources)
  set(shared)
  foreach(file IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    if(relative IN_LIST VORN_SHARED_TEST_SOURCES)
      get_filename_component(stem ${file} NAME_WE)
      list(APPEND shared vorn_test_${stem})
    else()
      list(APPEND own_sources ${file})
    endif()
  endforeach()
  _vorn_batch_order(own_sources "${own_sources}")
  add_executable(bench_${name} ${own_sources})
  target_link_libraries(bench_${name} PRIVATE ${shared} ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  if(VORN_SANITIZE)
    target_compile_options(bench_${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g1> -fno-sanitize=address,undefined)
    _vorn_batches(bench_${name} ${own_sources_XLIB})
    _vorn_libraries_first(bench_${name} ${ARG_DEPS})
  endif()
endfunction()

# vorn_test_batches(<target>)
#   Batches, as vorn_tests makes them, for a test program or test support library that a folder
#   declares itself (its own add_executable or add_library).
function(vorn_test_batches target)
  if(NOT VORN_UNITY_TESTS)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  _vorn_batch_order(sources "${sources}")
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  _vorn_batches(${target} ${sources_XLIB} ${VORN_UNITY_TEST_FILES})
endfunction()

# The order of a target's sources, which is the order of its batches. Files that include Xlib (or xcb,
# or a test header that includes Xlib) come last: Xlib's macros (Bool, Status, None, ...) break every Qt
# or project header parsed after them, so in a batch they only follow other such files, and those
# find Qt already read (see _vorn_batches). Files listed in cmake/CompileAlone.txt compile on their
# own. Sets <out> and <out>_XLIB, the number of files that include Xlib.
# Editing the list configures again.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/CompileAlone.txt)
# A line that includes Xlib (or xcb, or a test header that includes Xlib).
set(VORN_XLIB_INCLUDE "#include [<\"]((X11/|platform/x11/|xcb/)|(X11TestSupport|RootPixmapSetter)\\.h)")
function(_vorn_batch_order out sources)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/CompileAlone.txt listed REGEX "^[^#]")
  set(first)
  set(last)
  foreach(file IN LISTS sources)
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    set(xlib)
    if(file MATCHES "\\.cpp$" AND EXISTS ${file})
      file(STRINGS ${file} xlib REGEX "${VORN_XLIB_INCLUDE}")
    endif()
    if(relative IN_LIST listed)
      set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(xlib)
      list(APPEND last ${file})
    else()
      list(APPEND first ${file})
    endif()
  endforeach()
  list(LENGTH last count)
  set(${out} ${first} ${last} PARENT_SCOPE)
  set(${out}_XLIB ${count} PARENT_SCOPE)
endfunction()

# A target's files compile in batches of VORN_UNITY_FILES (or of the count given after xlib_files).
# Where two files that include Xlib may share a batch, each batch reads Qt's headers first, before any
# file's Xlib; a project header that still breaks after another file's Xlib shows as an error in a
# Unity/unity_N_cxx.cxx file (list that file in cmake/CompileAlone.txt).
function(_vorn_batches target xlib_files)
  set(size ${VORN_UNITY_FILES})
  if(ARGC GREATER 2)
    set(size ${ARGV2})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(xlib_files GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE
      "#if __has_include(<QtWidgets/QtWidgets>)\n#include <QtWidgets/QtWidgets>\n#elif __has_include(<QtGui/QtGui>)\n#include <QtGui/QtGui>\n#endif")
  endif()
endfunction()
