# Helpers shared by every folder's CMakeLists.txt.
#
#   sniper_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
#       One static library per folder. Includes are written from the repository root
#       ("platform/engine/SceneObject.h").
#   sniper_tests(NAME SOURCES tests/x_test.cpp DEPS lib ...)
#       One GoogleTest executable per library, each test discovered by ctest. A binary whose tests
#       need the types of libraries registered has its own tests/main.cpp, its composition root:
#       it calls their RegisterTypes, lowest layer first, then runs the tests.

function(sniper_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(sniper_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT SNIPER_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set(main GTest::gtest_main)
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "(^|/)tests/main\\.cpp$")
      set(main "")
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${main})
  target_compile_definitions(${name} PRIVATE SNIPER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

#   sniper_benchmark(NAME SOURCES bench/x_bench.cpp DEPS lib ...)
#       A Google Benchmark program in build/<config>/bench/, run by scripts/bench.
function(sniper_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

#   sniper_folder_library(NAME DEPS lib ... [EXCLUDE regex ...])
#       The library of a folder that grows file by file: every .cpp below it (tests/ and the
#       EXCLUDE patterns left out), and NAME_tests from tests/*.cpp when there are any.
function(sniper_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  sniper_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    sniper_tests(${name}_tests SOURCES ${tests} DEPS ${name})
  endif()
endfunction()

#   sniper_header_check(LIBRARY)
#       Compiles each public header of the current folder (its *.h, not detail/ or tests/) alone in
#       a file of its own, so that a header that leans on what its includer happened to include
#       first fails the build. The check is the object library LIBRARY_headers.
function(sniper_header_check library)
  if(NOT SNIPER_TESTS)
    return()
  endif()
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(sources "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${library}_headers OBJECT ${sources})
  target_link_libraries(${library}_headers PRIVATE ${library})
endfunction()
