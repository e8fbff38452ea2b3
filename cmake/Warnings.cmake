# Project-wide warning set, applied per target so third-party code is left alone.
function(cl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# cl_library(name SOURCES... [DEPS ...]): one static library per source folder.
function(cl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  cl_warnings(${name})
endfunction()

# cl_test(name SOURCES... DEPS ...): one GoogleTest executable run by CTest.
function(cl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  cl_warnings(${name})
  # tests/test_main.cpp picks SDL's dummy drivers.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# cl_folder_library(name [DEPS ...]): the library of one source folder, made of every .cpp in it
# (and in its sub-folders), so adding a file needs no edit here.
function(cl_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose code has not been written yet still gives a linkable target.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  cl_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()
