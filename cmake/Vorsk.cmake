# Helpers shared by every module.
#
# vorsk_module(NAME SOURCES_DIR DEPS ...): an OBJECT library of every .cpp under the folder,
# so static registrations (component types, class registries) are always linked in.
# vorsk_executable_link(TARGET MODULES ...): links the modules and everything they depend on.

# VORSK_SANITIZE: sanitizers for our code, tests and tools, e.g. address,undefined (empty: none). Any
# fault found stops the program with a non-zero exit, so a test that trips one fails.
set(VORSK_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")
if(VORSK_SANITIZE)
  # GCC's flow analysis sees the sanitizers' checks as paths where library members stay unset.
  add_compile_options(-fsanitize=${VORSK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(-fsanitize=${VORSK_SANITIZE})
endif()

# VORSK_LINKER: lld links the sixty-odd programs in a fraction of GNU ld's time (scripts/setup installs
# it); "default" keeps the compiler's own linker, which is also the fallback when lld is missing.
set(VORSK_LINKER "lld" CACHE STRING "Linker for our programs: lld or default")
if(VORSK_LINKER STREQUAL "lld")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VORSK_HAVE_LLD)
  if(VORSK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    message(STATUS "lld not found: linking with the default linker (scripts/setup installs lld)")
  endif()
endif()

# VORSK_PCH: the library headers every unit reaches (cmake/pch/) are parsed once per tree, not once per
# unit: one precompiled header for the modules, tools and benchmarks, one for the tests. Every target
# reuses them, so all of them must keep the same compile options; GCC refuses a header built with
# other options, and -Winvalid-pch with -Werror turns that into a build error, never a silent slow
# path. Off, every unit includes what it uses and nothing else (a check that no include is missing).
option(VORSK_PCH "Precompile the common library headers (cmake/pch/)" ON)
set(VORSK_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)
if(VORSK_PCH)
  add_library(vorsk_pch OBJECT ${VORSK_PCH_DIR}/Host.cpp)
  target_include_directories(vorsk_pch PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(vorsk_pch PRIVATE glm::glm nlohmann_json::nlohmann_json)
  target_precompile_headers(vorsk_pch PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${VORSK_PCH_DIR}/Common.h>)
endif()

# vorsk_use_pch(TARGET [HOST]): TARGET's units start from HOST's precompiled header (default: the
# common one), unless TARGET already has one.
function(vorsk_use_pch target)
  set(host vorsk_pch)
  if(ARGC GREATER 1)
    set(host ${ARGV1})
  endif()
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(VORSK_PCH AND NOT reused)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# vorsk_sanitizer_env(TESTS ...): with sanitizers on, the tests' leak check skips the third-party
# leaks listed in tests/lsan.supp.
function(vorsk_sanitizer_env)
  if(VORSK_SANITIZE)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()

# GCC 12 keeps its flow warnings about library code inlined into ours quiet only while it knows the
# code came from a system header, which it forgets for headers read from a precompiled one: the false
# positives inside std::string (array bounds, string operations) then reach -Werror.
set(VORSK_PCH_GNU_WARNINGS "")
if(VORSK_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VORSK_PCH_GNU_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

function(vorsk_warnings target)
  # GCC 12 reports false -Wrestrict positives inside std::string at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict> ${VORSK_PCH_GNU_WARNINGS})
endfunction()

function(vorsk_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_LIBS})
  else()
    add_library(${name} OBJECT ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
    vorsk_warnings(${name})
    vorsk_use_pch(${name})
  endif()
  set_property(GLOBAL PROPERTY VORSK_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL PROPERTY VORSK_DIR_${name} ${dir})
  set_property(GLOBAL APPEND PROPERTY VORSK_ALL_MODULES ${name})
endfunction()

# Writes every module's folder and DEPS as JSON, for the layer check.
function(vorsk_write_module_map path)
  get_property(mods GLOBAL PROPERTY VORSK_ALL_MODULES)
  set(entries "")
  foreach(m ${mods})
    get_property(d GLOBAL PROPERTY VORSK_DEPS_${m})
    get_property(dir GLOBAL PROPERTY VORSK_DIR_${m})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    list(JOIN d "\", \"" deps)
    if(deps)
      set(deps "\"${deps}\"")
    endif()
    list(APPEND entries "{\"name\": \"${m}\", \"dir\": \"${rel}\", \"deps\": [${deps}]}")
  endforeach()
  list(JOIN entries ",\n " body)
  file(WRITE ${path} "[${body}]\n")
endfunction()

function(_vorsk_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(d GLOBAL PROPERTY VORSK_DEPS_${m})
      list(APPEND queue ${d})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vorsk_executable_link target)
  _vorsk_closure(mods ${ARGN})
  target_link_libraries(${target} PRIVATE ${mods})
  vorsk_warnings(${target})
  vorsk_use_pch(${target})
endfunction()

# vorsk_test(NAME MODULES ... SOURCES ...): one GoogleTest binary registered with ctest.
# vorsk_test_support(): the objects every test program links (tests/support/AssetsCheck.cpp), built
# once per tree; they also carry the tests' precompiled header. Called before the first vorsk_test.
function(vorsk_test_support)
  add_library(vorsk_test_support OBJECT ${PROJECT_SOURCE_DIR}/tests/support/AssetsCheck.cpp)
  target_include_directories(vorsk_test_support PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vorsk_test_support PUBLIC GTest::gtest GTest::gmock
    PRIVATE glm::glm nlohmann_json::nlohmann_json)
  target_compile_definitions(vorsk_test_support PRIVATE VORSK_TEST_ASSETS="${PROJECT_BINARY_DIR}/assets")
  vorsk_warnings(vorsk_test_support)
  if(VORSK_PCH)
    target_precompile_headers(vorsk_test_support PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${VORSK_PCH_DIR}/Tests.h>)
  endif()
endfunction()

function(vorsk_test name)
  cmake_parse_arguments(ARG "" "" "MODULES;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:vorsk_test_support>)
  vorsk_use_pch(${name} vorsk_test_support)
  vorsk_executable_link(${name} ${ARG_MODULES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The fallback of test::AssetsDir() when VORSK_ASSETS is not set (a test binary run by hand).
  target_compile_definitions(${name} PRIVATE VORSK_TEST_ASSETS="${PROJECT_BINARY_DIR}/assets")
  add_dependencies(${name} vorsk_assets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    ENVIRONMENT "VORSK_ASSETS=${PROJECT_BINARY_DIR}/assets")
  vorsk_sanitizer_env(${name})
endfunction()

function(vorsk_bench name)
  cmake_parse_arguments(ARG "" "" "MODULES;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vorsk_executable_link(${name} ${ARG_MODULES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  # Where a benchmark finds the built assets when VORSK_ASSETS is not set.
  target_compile_definitions(${name} PRIVATE VORSK_BENCH_ASSETS="${PROJECT_BINARY_DIR}/assets")
  add_dependencies(${name} vorsk_assets)
endfunction()

# Every subfolder of `parent` that has a CMakeLists.txt.
function(vorsk_add_subdirs parent)
  file(GLOB children RELATIVE ${parent} ${parent}/*)
  list(SORT children)
  foreach(c ${children})
    if(IS_DIRECTORY ${parent}/${c} AND EXISTS ${parent}/${c}/CMakeLists.txt)
      add_subdirectory(${parent}/${c})
    endif()
  endforeach()
endfunction()
