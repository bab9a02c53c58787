# Run as `cmake -P` after a test program is linked: lists the program's tests and writes the
# CTest file that registers them. Starting a sanitized test program costs about a second, more
# than most tests take, so a suite's tests run in groups of up to CHUNK per process (a group
# runs its tests in order, with --gtest_filter naming each). Heavy tests (HEAVY, a regular
# expression over "Suite.Test") run one per process with the label `heavy` beside LABEL.
#
# Variables: PROGRAM, and SETTINGS, a file written when the build is configured that sets
# EMULATOR (a list, may be empty), OUTPUT, LABEL, TIMEOUT (per test), CHUNK, HEAVY (may be empty)
# and WORKDIR.

include("${SETTINGS}")

if(NOT CHUNK OR CHUNK LESS 1)
  set(CHUNK 1)
endif()

# The listing runs during the build, outside the test scripts' environment (or inside CTest, when
# this file changed since the build): without a leak check (the test runs do that) and without a
# display. The variables are put back after it, since CTest goes on to run the tests with them.
set(kept_asan "$ENV{ASAN_OPTIONS}")
set(kept_platform "$ENV{QT_QPA_PLATFORM}")
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 120)
set(ENV{ASAN_OPTIONS} "${kept_asan}")
set(ENV{QT_QPA_PLATFORM} "${kept_platform}")
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}\n${errors}")
endif()

# The listing: "Suite." lines, then "  Test" lines; parameterised ones carry "  # ..." comments.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(suite STREQUAL "" OR test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    list(APPEND "tests_${suite}" "${test}")
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  endif()
endforeach()

function(quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(command "")
foreach(part IN LISTS EMULATOR)
  quote(q "${part}")
  string(APPEND command " ${q}")
endforeach()
quote(q "${PROGRAM}")
string(APPEND command " ${q}")
quote(workdir "${WORKDIR}")
# A group whose every test skipped itself (its server is missing, say) shows as skipped; a group
# in which any test failed never does, since gtest lists the failures after the skipped tests.
set(skipped "\\\\[  PASSED  \\\\] 0 tests\\\\.\\n\\\\[  SKIPPED \\\\] [0-9]+ tests?, listed below:\\n(\\\\[  SKIPPED \\\\] [^\\n]+\\n)+$")

set(content "# Written by QuorvexTestList.cmake from the listing of ${PROGRAM}.\n")
function(add_entry name filter count labels)
  quote(qname "${name}")
  quote(qfilter "--gtest_filter=${filter}")
  math(EXPR timeout "${TIMEOUT} * ${count}")
  if(timeout GREATER 1800)
    set(timeout 1800)
  endif()
  string(APPEND content
    "add_test(${qname}${command} ${qfilter})\n"
    "set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${workdir} LABELS \"${labels}\" "
    "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen\" TIMEOUT ${timeout} SKIP_REGULAR_EXPRESSION \"${skipped}\")\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  set(light "")
  foreach(test IN LISTS "tests_${suite}")
    if(NOT HEAVY STREQUAL "" AND "${suite}.${test}" MATCHES "${HEAVY}")
      add_entry("${suite}.${test}" "${suite}.${test}" 1 "${LABEL};heavy")
    else()
      list(APPEND light "${test}")
    endif()
  endforeach()
  list(LENGTH light count)
  if(count EQUAL 0)
    continue()
  endif()
  # Groups of nearly equal size, in the order of the listing.
  math(EXPR groups "(${count} + ${CHUNK} - 1) / ${CHUNK}")
  math(EXPR size "(${count} + ${groups} - 1) / ${groups}")
  set(index 0)
  while(index LESS count)
    math(EXPR last "${index} + ${size} - 1")
    if(last GREATER_EQUAL count)
      math(EXPR last "${count} - 1")
    endif()
    set(filter "")
    foreach(i RANGE ${index} ${last})
      list(GET light ${i} test)
      list(APPEND filter "${suite}.${test}")
    endforeach()
    list(LENGTH filter n)
    if(n EQUAL 1)
      set(name "${filter}")
    elseif(groups EQUAL 1)
      set(name "${suite}")
    else()
      math(EXPR part "${index} / ${size} + 1")
      set(name "${suite}/${part}")
    endif()
    string(REPLACE ";" ":" filter "${filter}")
    add_entry("${name}" "${filter}" ${n} "${LABEL}")
    math(EXPR index "${last} + 1")
  endwhile()
endforeach()

file(WRITE "${OUTPUT}.new" "${content}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
