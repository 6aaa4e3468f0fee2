# One function declares a module: its sources, its module dependencies and its
# system libraries. Every module is a shared library, so registrations made at
# static initialisation always run when the module is linked.
#
#   qlx_add_module(NAME Core
#                  DIR Engine/Core            (defaults to the calling folder)
#                  DEPS Core CoreUObject      (other modules, public)
#                  LIBS ZLIB::ZLIB            (system libraries, private)
#                  HEADERS_FLAT)              (game module: headers beside sources)
function(qlx_add_module)
  cmake_parse_arguments(M "HEADERS_FLAT" "NAME;DIR" "DEPS;LIBS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h)
  add_library(${M_NAME} SHARED ${srcs})
  if(M_HEADERS_FLAT)
    target_include_directories(${M_NAME} PUBLIC ${M_DIR})
  else()
    target_include_directories(${M_NAME} PUBLIC ${M_DIR}/Public PRIVATE ${M_DIR}/Private)
  endif()
  target_compile_definitions(${M_NAME} PRIVATE QLX_MODULE_NAME="${M_NAME}")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_LIBS})
  # Read by the module graph test.
  set_target_properties(${M_NAME} PROPERTIES QLX_MODULE_DIR ${M_DIR} QLX_MODULE_FLAT ${M_HEADERS_FLAT})
  set_property(GLOBAL APPEND PROPERTY QLX_ALL_MODULES ${M_NAME})
endfunction()

# A GoogleTest suite for one module, linked with the shared test support.
function(qlx_add_test NAME)
  cmake_parse_arguments(T "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${NAME}: no test sources yet")
    return()
  endif()
  add_executable(${NAME} ${srcs})
  target_link_libraries(${NAME} PRIVATE TestSupport ${T_DEPS} ${T_LIBS})
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# A Google Benchmark program (built with QLX_BUILD_BENCH, in Release).
#   qlx_add_bench(NAME SortBench SOURCES SortBench.cpp DEPS SortPlugin)
function(qlx_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_DEPS})
endfunction()
