# One library per folder: every .cpp beside the CMakeLists is a source, tests/*.cpp make the
# folder's test program, registered with CTest in groups of a suite's tests (quorvex_test_entries). LINK names the libraries whose
# headers this library's own headers use; PRIVATE those only its sources use. TEST_SUPPORT names
# the test main the tests link: testsupport (a QApplication) unless a library without Qt Widgets
# shows so with testsupportcore (a QCoreApplication, no Qt Gui or Widgets). TEST_HEAVY names the
# folder's tests that run alone (quorvex_test_entries).

# Precompiled headers (GCC). Every library source shares one precompiled header
# (cmake/precompiled/LibraryHeaders.h: Qt Core and the standard library) and every test source
# another (TestHeaders.h: the same with GoogleTest and the test printers), each made once by a
# target of its own: parsing those headers took a third to a half of each compile. GCC takes a
# precompiled header only where every macro it was made with is defined alike and no macro it
# tests is defined otherwise, so the two targets are given only the definitions every library
# (Qt Core's) and every test program (Qt Core's and GoogleTest's) has; a target that lacks them
# would fail under -Winvalid-pch. Other compilers (clang, for the fuzz build) go without.
function(quorvex_precompiled_headers)
  if(NOT QUORVEX_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(folder "${CMAKE_SOURCE_DIR}/cmake/precompiled")
  add_library(quorvex_library_headers OBJECT "${folder}/Precompiled.cpp")
  target_link_libraries(quorvex_library_headers PRIVATE Qt6::Core)
  target_precompile_headers(quorvex_library_headers PRIVATE "${folder}/LibraryHeaders.h")
  if(QUORVEX_TESTS)
    add_library(quorvex_test_headers OBJECT "${folder}/Precompiled.cpp")
    target_link_libraries(quorvex_test_headers PRIVATE Qt6::Core GTest::gtest GTest::gmock)
    target_precompile_headers(quorvex_test_headers PRIVATE "${folder}/TestHeaders.h")
  endif()
endfunction()

# The precompiled header of a library's or a test program's sources, where there is one.
function(quorvex_use_precompiled_headers target kind)
  if(QUORVEX_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM quorvex_${kind}_headers)
  endif()
endfunction()

function(quorvex_library name)
  cmake_parse_arguments(ARG "" "TEST_SUPPORT;TEST_HEAVY" "LINK;PRIVATE;TEST_LINK;TEST_LABELS;TEST_ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    # A folder whose first sources have not arrived yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK} ${ARG_PRIVATE})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  quorvex_use_precompiled_headers(${name} library)
  if(ARG_PRIVATE)
    # Implementation details: static libraries still pass them on at link time, but their
    # headers are not part of this library's interface.
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
  quorvex_tests(${name} LINK ${ARG_TEST_LINK} LABELS ${ARG_TEST_LABELS} ENV ${ARG_TEST_ENV}
    SUPPORT ${ARG_TEST_SUPPORT} HEAVY "${ARG_TEST_HEAVY}")
endfunction()

# A module of the program's own, which the program loads from its folder on first use
# (host/ProgramModule.h): built into the program's folder and installed beside it, everything in
# it hidden but the entries its sources export, the libraries it is made of kept inside
# (--exclude-libs) and every symbol resolved when it is linked (--no-undefined). LIBRARIES are
# linked privately; LINK_OPTIONS add linker options of its own; DEPENDENTS name the targets (the
# program, test programs) that load it from the folder, each where it is defined.
function(quorvex_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LINK_OPTIONS;DEPENDENTS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--no-undefined" ${ARG_LINK_OPTIONS})
  install(TARGETS ${name} LIBRARY DESTINATION bin)
  foreach(dependent IN LISTS ARG_DEPENDENTS)
    if(TARGET ${dependent})
      add_dependencies(${dependent} ${name})
    endif()
  endforeach()
endfunction()

# The readable gtest output for Qt values (testsupport/QtPrinters.h) in every source of a test
# program, before any other header: through the tests' precompiled header, or forced in.
function(quorvex_test_printers target)
  if(QUORVEX_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    quorvex_use_precompiled_headers(${target} test)
  else()
    target_compile_options(${target} PRIVATE -include "${CMAKE_SOURCE_DIR}/testsupport/QtPrinters.h")
  endif()
endfunction()

function(quorvex_tests name)
  cmake_parse_arguments(ARG "" "SUPPORT;HEAVY" "LINK;LABELS;ENV" ${ARGN})
  if(NOT QUORVEX_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT testsupport)
  endif()
  add_executable(${name}_tests ${test_sources})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_LINK} ${ARG_SUPPORT})
  quorvex_test_printers(${name}_tests)
  target_compile_definitions(${name}_tests PRIVATE
    QUORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  # The tests' labels: the folder's name, or those given, such as the names of the servers the
  # tests need.
  set(label ${name})
  if(ARG_LABELS)
    set(label "${ARG_LABELS}")
  endif()
  quorvex_test_entries(${name}_tests "${label}" 300 "${ARG_HEAVY}" "${ARG_ENV}")
endfunction()

# A test program of its own for tests that need an outside program or server, labelled with its
# name (such as "libreoffice"; LABEL takes several names where the tests need several servers) so
# that runs can select it or leave it out. Such tests skip
# themselves where the program is missing. ENV sets variables for the program, as for a folder's
# tests (such as ${QUORVEX_WEBENGINE_TEST_ENV} for tests that run a browser). TIMEOUT gives each
# test longer than the usual 300 seconds. HEAVY names the tests (a regular expression over
# "Suite.Test") that run alone (quorvex_test_entries).
function(quorvex_labelled_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT;HEAVY" "LABEL;SOURCES;LINK;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT QUORVEX_TESTS)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} testsupport)
  quorvex_test_printers(${target})
  # The scripts folder: the servers some of these tests start themselves (scripts/*-test-server.py).
  target_compile_definitions(${target} PRIVATE
    QUORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QUORVEX_SCRIPTS_DIR="${CMAKE_SOURCE_DIR}/scripts")
  quorvex_test_entries(${target} "${ARG_LABEL}" ${ARG_TIMEOUT} "${ARG_HEAVY}" "${ARG_ENV}")
endfunction()

# Registers a test program's tests with CTest. Once the program is linked, the build lists its
# tests (cmake/QuorvexTestList.cmake) and writes the CTest entries: a suite's tests in groups of
# up to QUORVEX_TEST_GROUP per process (starting a sanitized program costs about a second, more
# than most tests take), each test matching `heavy` (a regular expression over "Suite.Test") alone
# with the label `heavy` beside `label`; tests run with QT_QPA_PLATFORM=offscreen and `timeout`
# seconds per test of the group. A group is named after its suite ("Suite", or "Suite/2" where the
# suite has several groups), a group of one after its test; configure with -DQUORVEX_TEST_GROUP=1
# for one entry per test, to pick single tests with `ctest -R`. `env` names variables of the
# program's own, set by starting it through `cmake -E env` (for the listing of its tests as well as
# for each entry), since CTest's ENVIRONMENT carries the offscreen platform.
set(QUORVEX_TEST_GROUP 8 CACHE STRING "Tests of one suite run per process by CTest")

function(quorvex_test_entries target label timeout heavy env)
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries.cmake")
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries_settings.cmake")
  set(emulator "")
  if(env)
    set(emulator ${CMAKE_COMMAND} -E env ${env})
  endif()
  # Written only when it changes, so that configuring again does not make every listing stale.
  file(WRITE "${settings}.new"
    "set(EMULATOR [==[${emulator}]==])\n"
    "set(OUTPUT [==[${entries}]==])\n"
    "set(LABEL [==[${label}]==])\n"
    "set(TIMEOUT ${timeout})\n"
    "set(CHUNK ${QUORVEX_TEST_GROUP})\n"
    "set(HEAVY [==[${heavy}]==])\n"
    "set(WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n")
  configure_file("${settings}.new" "${settings}" COPYONLY)
  set(script "${PROJECT_SOURCE_DIR}/cmake/QuorvexTestList.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSETTINGS=${settings} -P ${script}
    BYPRODUCTS ${entries}
    COMMENT "Listing the tests of ${target}"
    VERBATIM)
  # CTest reads the entries; where the settings or the listing script changed since the program
  # was linked, it lists the program again first.
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include}" CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(SETTINGS [==[${settings}]==])
if(EXISTS \"\${PROGRAM}\" AND (NOT EXISTS [==[${entries}]==]
    OR \"\${PROGRAM}\" IS_NEWER_THAN [==[${entries}]==]
    OR \"\${SETTINGS}\" IS_NEWER_THAN [==[${entries}]==]
    OR [==[${script}]==] IS_NEWER_THAN [==[${entries}]==]))
  include([==[${script}]==])
endif()
if(EXISTS [==[${entries}]==])
  include([==[${entries}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
