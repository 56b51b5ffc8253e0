# Read by CTest (not by the configure step), once per test program that vorn_tests registers with
# _vorn_grouped_tests: it lists the program's GoogleTest cases and registers one CTest entry per test
# suite, named <program>:<suite>, that runs the suite's cases in one process (--gtest_filter=<suite>.*).
# A sanitised test program costs over a CPU-second to start, and most cases take a fraction of that:
# one process per suite instead of one per case saves most of the suite's CPU time.
#
# The suites (or single cases) listed in cmake/SeparateProcessTests.txt still get one entry, and one
# process, per case, named <suite>.<case> as GoogleTest names it.
#
# A suite that cmake/LongTests.txt gives more than a part's worth of seconds has its cases dealt in
# turn into as many entries as that takes (no more than it has cases), named <program>:<suite>:<i>/<n>,
# each with its share as COST: one suite of minutes would otherwise set the end of a run on eight
# cores, and CTest, which knows no times yet in a fresh clone, starts the dearest entries first.
#
# The including file sets:
#   VORN_GROUP_PROGRAM     the test program's path
#   VORN_GROUP_NAME        its target name (the prefix of the entries' names)
#   VORN_GROUP_LABELS      the entries' labels
#   VORN_GROUP_TESTS_FILE  where the list of entries is kept between runs
#   VORN_GROUP_SEPARATE    the file of suites and cases that need a process each
#   VORN_GROUP_WORKING_DIR the entries' working folder
#   VORN_GROUP_CALLER      its own path (a changed registration lists the cases again)

cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...), which CTest's scripts do not turn on by themselves
cmake_policy(SET CMP0007 NEW) # list(GET ...) counts an empty last field

# An entry's timeout: the first case gets the per-case timeout each case used to have in its own
# process, every further case five minutes more (the slowest pixel cases take minutes on a loaded
# machine), up to 40 minutes, so a case that hangs still ends its entry well inside a CI run.
set(_vorn_group_first_case_seconds 600)
set(_vorn_group_further_case_seconds 300)
set(_vorn_group_most_seconds 2400)
# What one entry of a long suite should take at most, in the seconds of cmake/LongTests.txt.
set(_vorn_group_part_seconds 30)

# Quotes a value for a CMake script: bracket arguments keep any character of a case's name.
function(_vorn_group_quote value out)
  set(equals "=")
  while(value MATCHES "\\]${equals}\\]")
    string(APPEND equals "=")
  endwhile()
  set(${out} "[${equals}[${value}]${equals}]" PARENT_SCOPE)
endfunction()

# Sets owner_<suite> in the caller for every suite of a joined program: the folder program of the file
# that defines its cases, read from GoogleTest's listing as JSON, which names each case's file (relative
# to the tree: objects are built with -ffile-prefix-map). A suite whose cases come from files of two
# folder programs, or from a file no single folder owns, stops the listing with its name.
macro(_vorn_group_owners)
  set(json_file "${VORN_GROUP_TESTS_FILE}.listing.json")
  execute_process(
    COMMAND "${VORN_GROUP_PROGRAM}" --gtest_list_tests "--gtest_output=json:${json_file}"
    WORKING_DIRECTORY "${VORN_GROUP_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_QUIET
    RESULT_VARIABLE json_result)
  if(NOT json_result EQUAL 0 OR NOT EXISTS "${json_file}")
    message(FATAL_ERROR "Listing the cases of ${VORN_GROUP_PROGRAM} as JSON failed (${json_result})")
  endif()
  # Only the suites' and the cases' file lines: a CMake list does not split inside square brackets,
  # and the listing's arrays open them.
  file(STRINGS "${json_file}" json_lines REGEX "^(      \"name\"|          \"file\"): ")
  file(REMOVE "${json_file}")
  set(json_suite)
  foreach(json_line IN LISTS json_lines)
    if(json_line MATCHES "^      \"name\": \"(.*)\",$")
      string(REPLACE "\\/" "/" json_suite "${CMAKE_MATCH_1}")
    elseif(json_line MATCHES "^          \"file\": \"(.*)\",$")
      string(REPLACE "\\/" "/" json_case_file "${CMAKE_MATCH_1}")
      # A file compiled on its own names itself as the compiler cache passed it: from the build folder.
      string(REGEX REPLACE "^(\\.\\./)+" "" json_case_file "${json_case_file}")
      string(MAKE_C_IDENTIFIER "${json_case_file}" json_key)
      set(json_owner "${VORN_GROUP_OWNER_${json_key}}")
      if(json_owner STREQUAL "")
        message(FATAL_ERROR "${VORN_GROUP_PROGRAM}: suite ${json_suite} has cases in ${json_case_file}, "
          "which no single test folder owns")
      endif()
      if(DEFINED "owner_${json_suite}" AND NOT owner_${json_suite} STREQUAL json_owner)
        message(FATAL_ERROR "${VORN_GROUP_PROGRAM}: suite ${json_suite} has cases in the folders of both "
          "${owner_${json_suite}} and ${json_owner}; give one of them another name")
      endif()
      set("owner_${json_suite}" "${json_owner}")
    endif()
  endforeach()
endmacro()

# End-to-end cases: one entry, and one process, per case, named and set as gtest_discover_tests
# does for a program of its own (cmake/VornTargets.cmake, _vorn_test_cases_alone), with the labels and
# build folder of the folder program whose file defines the case.
macro(_vorn_group_cases_alone)
  foreach(suite IN LISTS suites)
    set(owner "${owner_${suite}}")
    _vorn_group_quote("${VORN_GROUP_LABELS_${owner}}" quoted_labels)
    _vorn_group_quote("${VORN_GROUP_DIR_${owner}}" quoted_dir)
    set(index 0)
    foreach(case IN LISTS cases_${suite})
      list(GET pretty_cases_${suite} ${index} pretty)
      math(EXPR index "${index} + 1")
      set(name "${pretty_suite_${suite}}.${pretty}${pretty_type_${suite}}")
      _vorn_group_quote("${name}" quoted_name)
      _vorn_group_quote("${VORN_GROUP_PROGRAM}" quoted_program)
      _vorn_group_quote("--gtest_filter=${suite}.${case}" quoted_filter)
      string(APPEND script "add_test(${quoted_name} ${quoted_program} ${quoted_filter} --gtest_also_run_disabled_tests)\n")
      if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
        string(APPEND script "set_tests_properties(${quoted_name} PROPERTIES DISABLED TRUE)\n")
      endif()
      string(APPEND script
        "set_tests_properties(${quoted_name} PROPERTIES WORKING_DIRECTORY ${quoted_dir}"
        " SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\" ENVIRONMENT QT_QPA_PLATFORM=offscreen"
        " LABELS ${quoted_labels} PROCESSORS 2)\n")
      string(REPLACE ";" "\\;" name "${name}")
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  # The names as a list (a ";" inside a name stays escaped).
  _vorn_group_quote("${names}" quoted_names)
  string(APPEND script "set(${VORN_GROUP_NAME}_TESTS ${quoted_names})\n")
  file(WRITE "${VORN_GROUP_TESTS_FILE}" "${script}")
endmacro()

function(_vorn_group_write_tests)
  execute_process(
    COMMAND "${VORN_GROUP_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${VORN_GROUP_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${VORN_GROUP_PROGRAM} failed (${result}):\n${listing}\n${listing_errors}")
  endif()

  set(separate)
  if(EXISTS "${VORN_GROUP_SEPARATE}")
    file(STRINGS "${VORN_GROUP_SEPARATE}" separate REGEX "^[^#]")
    list(TRANSFORM separate STRIP)
  endif()

  # The listing names a suite on a line of its own ("Suite." or "Prefix/Suite.  # TypeParam = ...")
  # and its cases below it, indented ("  Case" or "  Case/0  # GetParam() = ..."). Parameter values
  # may hold any character, so each line is cut at the first " #" before it is read.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # A case of its own entry is named as gtest_discover_tests names it: a typed suite's type and a
  # parameterised case's value stand in its name, in place of their indexes.
  set(suites)
  set(suite)
  foreach(line IN LISTS lines)
    set(full_line "${line}")
    string(REGEX REPLACE " +#.*" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^Running main\\(\\)")
      continue()
    endif()
    if(line MATCHES "^  ")
      if(suite STREQUAL "")
        continue()
      endif()
      string(STRIP "${line}" case)
      list(APPEND "cases_${suite}" "${case}")
      string(STRIP "${full_line}" pretty)
      if(pretty MATCHES "#")
        string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" pretty "${pretty}")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty "${pretty}")
      string(REPLACE ";" "\\;" pretty "${pretty}")
      list(APPEND "pretty_cases_${suite}" "${pretty}")
    else()
      string(REGEX REPLACE "\\.$" "" suite "${line}")
      list(APPEND suites "${suite}")
      set("pretty_suite_${suite}" "${suite}")
      set("pretty_type_${suite}" "")
      if(full_line MATCHES "#")
        string(REGEX REPLACE "/.*" "" "pretty_suite_${suite}" "${full_line}")
        string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "<\\1>" "pretty_type_${suite}" "${full_line}")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" "pretty_suite_${suite}" "${pretty_suite_${suite}}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)

  # A joined program (cmake/VornTargets.cmake, _vorn_test_join) names each suite's entries after the
  # folder program of the file that defines its cases, with that program's labels and build folder.
  if(VORN_GROUP_JOINED)
    _vorn_group_owners()
  endif()

  set(script "")
  set(names)
  if(VORN_GROUP_CASES_ALONE)
    _vorn_group_cases_alone()
    return()
  endif()
  foreach(suite IN LISTS suites)
    set(group_name "${VORN_GROUP_NAME}")
    set(group_labels "${VORN_GROUP_LABELS}")
    set(group_dir "${VORN_GROUP_WORKING_DIR}")
    if(VORN_GROUP_JOINED)
      set(group_name "${owner_${suite}}")
      set(group_labels "${VORN_GROUP_LABELS_${group_name}}")
      set(group_dir "${VORN_GROUP_DIR_${group_name}}")
    endif()
    set(cases ${cases_${suite}})
    list(LENGTH cases count)
    if(count EQUAL 0 OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(runnable)
    foreach(case IN LISTS cases)
      if(NOT case MATCHES "^DISABLED_")
        list(APPEND runnable "${case}")
      endif()
    endforeach()
    if(NOT runnable)
      continue()
    endif()
    list(LENGTH runnable count)
    if(suite IN_LIST separate)
      set(groups)
      foreach(case IN LISTS runnable)
        list(APPEND groups "${suite}.${case}")
      endforeach()
    else()
      set(groups)
      set(alone)
      foreach(case IN LISTS runnable)
        if("${suite}.${case}" IN_LIST separate)
          list(APPEND alone "${suite}.${case}")
        endif()
      endforeach()
      list(APPEND groups "${group_name}:${suite}" ${alone})
    endif()
    set(entries)
    foreach(name IN LISTS groups)
      if(name MATCHES "^${group_name}:")
        # The suite's cases, save any that run on their own.
        set(together)
        foreach(case IN LISTS runnable)
          if(NOT "${suite}.${case}" IN_LIST alone)
            list(APPEND together "${suite}.${case}")
          endif()
        endforeach()
        list(LENGTH together group_count)
        if(group_count EQUAL 0)
          continue()
        endif()
        vorn_long_test_seconds("${name}" seconds)
        set(parts 1)
        if(seconds)
          math(EXPR parts "(${seconds} + ${_vorn_group_part_seconds} - 1) / ${_vorn_group_part_seconds}")
          if(parts GREATER group_count)
            set(parts ${group_count})
          endif()
        endif()
        if(parts EQUAL 1)
          set(filter "${suite}.*")
          if(alone)
            list(JOIN alone ":" alone_filter)
            string(APPEND filter "-${alone_filter}")
          endif()
          list(APPEND entries "${name}|${filter}|${group_count}|${seconds}")
        else()
          # Dealt in turn: neighbouring cases, often one scene in several designs, go to different entries.
          math(EXPR cost "${seconds} / ${parts}")
          math(EXPR last "${parts} - 1")
          foreach(part RANGE ${last})
            set(dealt)
            set(index 0)
            foreach(case IN LISTS together)
              math(EXPR turn "${index} % ${parts}")
              if(turn EQUAL part)
                list(APPEND dealt "${case}")
              endif()
              math(EXPR index "${index} + 1")
            endforeach()
            list(LENGTH dealt dealt_count)
            list(JOIN dealt ":" filter)
            math(EXPR number "${part} + 1")
            list(APPEND entries "${name}:${number}/${parts}|${filter}|${dealt_count}|${cost}")
          endforeach()
        endif()
      else()
        vorn_long_test_seconds("${name}" seconds)
        list(APPEND entries "${name}|${name}|1|${seconds}")
      endif()
    endforeach()
    foreach(entry IN LISTS entries)
      # Names, filters and figures hold no "|": GoogleTest names are identifiers, "/" and digits.
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 0 name)
      list(GET fields 1 filter)
      list(GET fields 2 group_count)
      list(LENGTH fields field_count)
      set(cost "")
      if(field_count GREATER 3)
        list(GET fields 3 cost)
      endif()
      math(EXPR timeout "${_vorn_group_first_case_seconds} + (${group_count} - 1) * ${_vorn_group_further_case_seconds}")
      if(timeout GREATER _vorn_group_most_seconds)
        set(timeout ${_vorn_group_most_seconds})
      endif()
      _vorn_group_quote("${name}" quoted_name)
      _vorn_group_quote("${VORN_GROUP_PROGRAM}" quoted_program)
      _vorn_group_quote("--gtest_filter=${filter}" quoted_filter)
      _vorn_group_quote("${group_dir}" quoted_dir)
      _vorn_group_quote("${group_labels}" quoted_labels)
      set(cost_property "")
      if(cost)
        set(cost_property " COST ${cost}")
      endif()
      # A case that skips (GTEST_SKIP) marks its entry skipped only when every case of the entry
      # skipped and none failed: the summary then ends with the list of skipped cases.
      string(APPEND script
        "add_test(${quoted_name} ${quoted_program} ${quoted_filter})\n"
        "set_tests_properties(${quoted_name} PROPERTIES WORKING_DIRECTORY ${quoted_dir}"
        " LABELS ${quoted_labels} TIMEOUT ${timeout}${cost_property} ENVIRONMENT QT_QPA_PLATFORM=offscreen"
        " SKIP_REGULAR_EXPRESSION \"\\\\[  PASSED  \\\\] 0 tests\\\\.\\n\\\\[  SKIPPED \\\\] [0-9]+ tests?, listed below:\\n(\\\\[  SKIPPED \\\\] [^\\n]*\\n)+[\\n]*( *YOU HAVE [^\\n]*\\n*)?$\")\n")
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  list(JOIN names "\\;" joined)
  _vorn_group_quote("${joined}" quoted_names)
  string(APPEND script "set(${VORN_GROUP_NAME}_TESTS ${quoted_names})\n")
  file(WRITE "${VORN_GROUP_TESTS_FILE}" "${script}")
endfunction()

if(EXISTS "${VORN_GROUP_PROGRAM}")
  if(NOT EXISTS "${VORN_GROUP_TESTS_FILE}"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${VORN_GROUP_PROGRAM}"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${VORN_GROUP_CALLER}"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${VORN_GROUP_SEPARATE}"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_DIR}/LongTests.txt"
     OR NOT "${VORN_GROUP_TESTS_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_DIR}/LongTests.cmake")
    include("${CMAKE_CURRENT_LIST_DIR}/LongTests.cmake")
    _vorn_group_write_tests()
  endif()
  include("${VORN_GROUP_TESTS_FILE}")
  if(VORN_GROUP_CASES_ALONE AND ${VORN_GROUP_NAME}_TESTS)
    # Read on every run, so an edited list takes effect without listing the cases again.
    include("${CMAKE_CURRENT_LIST_DIR}/SerialEndToEnd.cmake")
    vorn_serial_end_to_end("${${VORN_GROUP_NAME}_TESTS}")
  endif()
else()
  add_test(${VORN_GROUP_NAME}_NOT_BUILT ${VORN_GROUP_NAME}_NOT_BUILT)
endif()

cmake_policy(POP)
