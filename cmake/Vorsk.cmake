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

# vorsk_sanitizer_env(TESTS ...): with sanitizers on, the tests' leak check skips the third-party
# leaks listed in tests/lsan.supp.
function(vorsk_sanitizer_env)
  if(VORSK_SANITIZE)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()

function(vorsk_warnings target)
  # GCC 12 reports false -Wrestrict positives inside std::string at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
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
endfunction()

# vorsk_test(NAME MODULES ... SOURCES ...): one GoogleTest binary registered with ctest.
function(vorsk_test name)
  cmake_parse_arguments(ARG "" "" "MODULES;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/AssetsCheck.cpp)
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
