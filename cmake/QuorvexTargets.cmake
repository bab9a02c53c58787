# One library per folder: every .cpp beside the CMakeLists is a source, tests/*.cpp make the
# folder's test program, discovered into CTest case by case. LINK names the libraries whose
# headers this library's own headers use; PRIVATE those only its sources use. TEST_SUPPORT names
# the test main the tests link: testsupport (a QApplication) unless a library without Qt Widgets
# shows so with testsupportcore (a QCoreApplication, no Qt Gui or Widgets). TEST_HEAVY names the
# folder's tests that run alone (quorvex_heavy_tests).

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
  if(ARG_PRIVATE)
    # Implementation details: static libraries still pass them on at link time, but their
    # headers are not part of this library's interface.
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
  quorvex_tests(${name} LINK ${ARG_TEST_LINK} LABELS ${ARG_TEST_LABELS} ENV ${ARG_TEST_ENV}
    SUPPORT ${ARG_TEST_SUPPORT} HEAVY "${ARG_TEST_HEAVY}")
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
  target_compile_options(${name}_tests PRIVATE -include "${CMAKE_SOURCE_DIR}/testsupport/QtPrinters.h")
  target_compile_definitions(${name}_tests PRIVATE
    QUORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set(env "QT_QPA_PLATFORM=offscreen")
  if(ARG_ENV)
    # Test discovery flattens the properties into one list, so ENVIRONMENT carries one variable
    # only; the folder's own variables are set by starting the test program through `cmake -E env`
    # (for the listing of the tests as well as for each test).
    set_target_properties(${name}_tests PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENV}")
  endif()
  # Discovered tests take one label (the discovery script flattens lists): the folder's name, or
  # the one label given, such as the name of a server the tests need.
  set(label ${name})
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  endif()
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} ENVIRONMENT "${env}" TIMEOUT 300)
  if(ARG_HEAVY)
    quorvex_heavy_tests(${name}_tests ${label} "${ARG_HEAVY}")
  endif()
endfunction()

# A test program of its own for tests that need an outside program or server, labelled with its
# name (such as "libreoffice") so that runs can select it or leave it out. Such tests skip
# themselves where the program is missing. ENV sets variables for the program, as for a folder's
# tests (such as ${QUORVEX_WEBENGINE_TEST_ENV} for tests that run a browser). TIMEOUT gives each
# test longer than the usual 300 seconds. HEAVY names the tests (a regular expression over
# "Suite.Test") that run alone (quorvex_heavy_tests).
function(quorvex_labelled_tests target)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;HEAVY" "SOURCES;LINK;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT QUORVEX_TESTS)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} testsupport)
  target_compile_options(${target} PRIVATE -include "${CMAKE_SOURCE_DIR}/testsupport/QtPrinters.h")
  # The scripts folder: the servers some of these tests start themselves (scripts/*-test-server.py).
  target_compile_definitions(${target} PRIVATE
    QUORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    QUORVEX_SCRIPTS_DIR="${CMAKE_SOURCE_DIR}/scripts")
  if(ARG_ENV)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENV}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_HEAVY)
    quorvex_heavy_tests(${target} ${ARG_LABEL} "${ARG_HEAVY}")
  endif()
endfunction()

# The tests of a test program that match the regular expression (over "Suite.Test") get the label
# `heavy` beside their own: they load the machine so much that scripts/test.sh runs them alone,
# after the others. Discovery gives a test one label only; a script CTest reads after the
# discovered tests adds the second (the tests' list is the variable <target>_TESTS that discovery
# sets).
function(quorvex_heavy_tests target label regex)
  set(heavy "${CMAKE_CURRENT_BINARY_DIR}/${target}_heavy.cmake")
  file(WRITE "${heavy}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  if(test MATCHES [==[${regex}]==])\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${label};heavy\")\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${heavy}")
endfunction()

# Every test of a test program that needs more than one outside server carries all their labels
# (discovery gives a test one label only; a script CTest reads after the discovered tests sets
# them all, as for the heavy tests above).
function(quorvex_test_labels target labels)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  file(WRITE "${script}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
