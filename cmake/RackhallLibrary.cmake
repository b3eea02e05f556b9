# rh_add_library(<name> [FOLDERS <subdir>...] [EXCLUDE <subdir>...] [DEPS <target>...])
# rh_add_library(<name> INTERFACE DEPS <target>...)
# Builds one static library from every .cpp/.c below the calling folder, or
# below the subfolders named in FOLDERS only (a folder holding several layers,
# as engine/ does), except the subfolders named in EXCLUDE (which are
# libraries of their own). INTERFACE makes a name for a group of libraries
# that has no sources of its own.
# Headers are included from the repository root: #include "engine/log/geMessageLogger.h".
# docs/layers.md gives each library its folders and what it may link.
function(rh_add_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "FOLDERS;EXCLUDE;DEPS" ${ARGN})
  # For the layer check: each library and what it links (rh_write_library_links).
  set_property(GLOBAL APPEND PROPERTY RH_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY RH_LIBRARY_${name}_DEPS ${ARG_DEPS})
  set(srcs)
  if(NOT ARG_INTERFACE)
    set(roots ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_FOLDERS)
      list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE roots)
      set_property(DIRECTORY APPEND PROPERTY RH_CLAIMED_FOLDERS ${ARG_FOLDERS})
    endif()
    foreach(root ${roots})
      if(NOT IS_DIRECTORY ${root})
        message(FATAL_ERROR "rh_add_library(${name}): no folder ${root}")
      endif()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.c)
      list(APPEND srcs ${found})
    endforeach()
    foreach(ex ${ARG_EXCLUDE})
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
    endforeach()
    # Tools are executables of their own, never part of a library.
    list(FILTER srcs EXCLUDE REGEX "/tools/")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A group, or a folder whose sources are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# rh_require_claimed_folders()
# For a folder whose libraries each take some of its subfolders (FOLDERS):
# fails the configuration when a subfolder with sources belongs to none of
# them, so that a new folder is given its layer instead of dropping out.
function(rh_require_claimed_folders)
  get_property(claimed DIRECTORY PROPERTY RH_CLAIMED_FOLDERS)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND NOT child IN_LIST claimed)
      file(GLOB_RECURSE srcs ${CMAKE_CURRENT_SOURCE_DIR}/${child}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${child}/*.c)
      if(srcs)
        file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
        message(FATAL_ERROR "${where} belongs to no library: add it to the FOLDERS of one in "
                            "${CMAKE_CURRENT_LIST_FILE} and to its row in docs/layers.md")
      endif()
    endif()
  endforeach()
endfunction()

# rh_write_library_links(<file>)
# Writes "<library>: <linked>..." for every library rh_add_library made, the
# input of "scripts/check-layers libraries".
function(rh_write_library_links file)
  get_property(libraries GLOBAL PROPERTY RH_LIBRARIES)
  set(text "")
  foreach(lib ${libraries})
    get_property(deps GLOBAL PROPERTY RH_LIBRARY_${lib}_DEPS)
    list(JOIN deps " " deps)
    string(APPEND text "${lib}: ${deps}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()

# rh_test_label_regex(<var> <suite>... [NAMES <Suite.Name>...])
# A regular expression matching the ctest names of the tests of those suites
# and of the single tests named (test and suite names hold no character a
# regular expression reads but the dot).
function(rh_test_label_regex var)
  cmake_parse_arguments(ARG "" "" "NAMES" ${ARGN})
  set(alternatives)
  foreach(name ${ARG_UNPARSED_ARGUMENTS} ${ARG_NAMES})
    string(REPLACE "." "\\." escaped "${name}")
    if(name IN_LIST ARG_NAMES)
      list(APPEND alternatives "${escaped}")
    else()
      list(APPEND alternatives "${escaped}\\..*")
    endif()
  endforeach()
  if(alternatives)
    list(JOIN alternatives "|" joined)
    set(${var} "^(${joined})$" PARENT_SCOPE)
  else()
    set(${var} "^$" PARENT_SCOPE)
  endif()
endfunction()

# rh_add_test(<library-folder> <target> DEPS <target>...)
# One GoogleTest binary per library from every .cpp below tests/<folder>.
# Tests of the suites in RH_GL_TEST_SUITES get the label "gl", those of the
# suites in RH_LONG_TEST_SUITES and the tests named in RH_LONG_TESTS (Suite.Name)
# the label "long" (whether they draw or not).
function(rh_add_test folder target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} rh_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  rh_use_test_pch(${target})
  # One value per property: the discovered tests' properties are passed on as a
  # flat list, in which a list value would split into property names.
  set(env ENVIRONMENT "RH_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          ENVIRONMENT_MODIFICATION "RH_BINARY_DIR=set:${CMAKE_BINARY_DIR}")
  # One listing of the binary as ctest starts (a sanitized binary on a loaded
  # machine can take longer than the default 5 s to list, and its tests would
  # not run); the labels are given by name afterwards, in a script ctest reads
  # after the listing's.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_LIST ${target}_TESTS
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ${env})
  rh_test_label_regex(gl_regex ${RH_GL_TEST_SUITES})
  rh_test_label_regex(long_regex ${RH_LONG_TEST_SUITES} NAMES ${RH_LONG_TESTS})
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(CONFIGURE OUTPUT ${labels} CONTENT [==[
foreach(test IN LISTS @target@_TESTS)
  if(test MATCHES [=[@long_regex@]=])
    set_tests_properties("${test}" PROPERTIES LABELS long)
  elseif(test MATCHES [=[@gl_regex@]=])
    set_tests_properties("${test}" PROPERTIES LABELS gl)
  endif()
endforeach()
]==] @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
endfunction()

# rh_use_test_pch(<target>)
# GoogleTest, GoogleMock and the standard headers, compiled once for every test
# binary (a third of a test file's compile). A precompiled header is used only
# under the feature macros it was made with: those SDL's and POCO's flags bring
# to some binaries are defined for all of them (with g++'s _GNU_SOURCE they
# change nothing), and -Winvalid-pch says when the header is passed over.
set(RH_TEST_FEATURE_MACROS _FILE_OFFSET_BITS=64 _LARGEFILE64_SOURCE _REENTRANT _THREAD_SAFE _XOPEN_SOURCE=500)
function(rh_use_test_pch target)
  if(NOT RH_PCH)
    return()
  endif()
  if(NOT TARGET rh_test_pch)
    add_library(rh_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(rh_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_definitions(rh_test_pch PRIVATE ${RH_TEST_FEATURE_MACROS})
    target_compile_options(rh_test_pch PRIVATE -Winvalid-pch)
    target_precompile_headers(rh_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <cmath>
                              <cstdint> <cstdio> <cstring> <functional> <map> <memory> <string> <vector>)
  endif()
  target_compile_definitions(${target} PRIVATE ${RH_TEST_FEATURE_MACROS})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  target_precompile_headers(${target} REUSE_FROM rh_test_pch)
endfunction()

