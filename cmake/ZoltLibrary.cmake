# GCC 12 reports string concatenations, once inlined, as writing or
# reading past the string's local buffer (known false alarms of that
# version, which it raises only when the standard headers come
# precompiled).
set(ZOLT_GCC12 $<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>)
set(ZOLT_GCC12_FALSE_ALARMS $<${ZOLT_GCC12}:-Wno-array-bounds> $<${ZOLT_GCC12}:-Wno-stringop-overflow>
                            $<${ZOLT_GCC12}:-Wno-stringop-overread>)

# zolt_library(NAME <target> [DEPS <targets...>] [EXCLUDE <subfolders...>])
# Builds one static library from every .cpp below the calling folder.
function(zolt_library)
  cmake_parse_arguments(ZL "" "NAME" "DEPS;EXCLUDE;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS ZL_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${ZL_NAME} STATIC ${sources})
  target_include_directories(${ZL_NAME} PUBLIC ${ZOLT_SOURCE_ROOT})
  target_link_libraries(${ZL_NAME} PUBLIC ${ZL_DEPS} ${ZL_SYSTEM_DEPS})
  # With ZOLT_UNITY the standard headers that most of the program
  # includes are parsed once for all libraries: the first library makes the
  # precompiled header, the others reuse it (7 to 16% less compiling, the
  # less the busier the machine: loading it costs the kernel). More headers
  # make it slower to load than they save. Builds without it keep the two
  # warnings GCC 12 then cannot give reliably.
  if(ZOLT_UNITY)
    get_property(pch_owner GLOBAL PROPERTY ZOLT_LIBRARY_PCH_OWNER)
    if(pch_owner)
      target_precompile_headers(${ZL_NAME} REUSE_FROM ${pch_owner})
    else()
      target_precompile_headers(${ZL_NAME} PRIVATE <algorithm> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
                                <cstring> <memory> <string> <string_view> <utility> <vector>)
      set_property(GLOBAL PROPERTY ZOLT_LIBRARY_PCH_OWNER ${ZL_NAME})
    endif()
    target_compile_options(${ZL_NAME} PRIVATE ${ZOLT_GCC12_FALSE_ALARMS})
    zolt_unity_by_folder(${ZL_NAME} "${sources}")
  endif()
endfunction()

# zolt_unity_by_folder(<target> <sources>)
# Compiles the sources given sixteen at a time, each batch from one folder:
# the headers are parsed once per batch. So a helper in a library file's
# anonymous namespace, or a file-level static, needs a name of its own
# within its folder. With ZOLT_UNITY off each
# file is compiled alone, so that changing one recompiles only it.
function(zolt_unity_by_folder target sources)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} ABSOLUTE)
    get_filename_component(folder ${folder} DIRECTORY)
    file(RELATIVE_PATH folder ${ZOLT_SOURCE_ROOT} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" group)
    if(NOT DEFINED count_${group})
      set(count_${group} 0)
    endif()
    math(EXPR batch "${count_${group}} / 16")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group}_${batch})
    math(EXPR count_${group} "${count_${group}} + 1")
  endforeach()
  # A batch includes its files, so GCC would take each type kept in an
  # anonymous namespace for one declared in a header.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# zolt_test(NAME <target> FOLDER <tests subfolder> DEPS <libs...> [OWN_HEADER])
# One GoogleTest executable per subsystem's test folder. Its files are
# compiled in as few translation units as keep each under 48 files (one
# for most folders, two of even size for the largest), so the helpers a
# test file keeps in its anonymous namespace need names of their own within
# the folder. OWN_HEADER gives the executable a precompiled header of its
# own: for tests built with other flags (Qt's position-independent code).
function(zolt_test)
  cmake_parse_arguments(ZT "OWN_HEADER" "NAME;FOLDER" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ZT_FOLDER}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ZT_NAME} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp)
  set_target_properties(${ZT_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ZT_NAME} PRIVATE zolt_test_support ${ZT_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  add_dependencies(${ZT_NAME} zolt_runtime_files)
  # The test framework and the standard headers most tests include are
  # parsed once for all test executables: the first one makes the
  # precompiled header, the others reuse it. Loading it still costs a
  # second or two, hence the batches.
  get_property(pch_owner GLOBAL PROPERTY ZOLT_TEST_PCH_OWNER)
  if(ZT_OWN_HEADER OR NOT pch_owner)
    target_precompile_headers(${ZT_NAME} PRIVATE <gtest/gtest.h> <cmath> <cstdint> <cstring> <string> <vector>)
  else()
    target_precompile_headers(${ZT_NAME} REUSE_FROM ${pch_owner})
  endif()
  if(NOT ZT_OWN_HEADER AND NOT pch_owner)
    set_property(GLOBAL PROPERTY ZOLT_TEST_PCH_OWNER ${ZT_NAME})
  endif()
  # The headers and the templates a test file uses are compiled once per
  # batch, at -O0 a good part of a batch's time: a whole folder's files in
  # one batch took a fifth to a third less than batches of sixteen. A
  # batch of more than 48 would hold back the end of a build on two cores.
  list(LENGTH sources count)
  math(EXPR count "${count} + 1")
  math(EXPR batches "(${count} + 47) / 48")
  math(EXPR batch_size "(${count} + ${batches} - 1) / ${batches}")
  set_target_properties(${ZT_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  # A batch includes its test files, so GCC would take each fixture kept
  # in an anonymous namespace for one declared in a header.
  target_compile_options(${ZT_NAME} PRIVATE -Wno-subobject-linkage)
  # The tests' own code (not the libraries under test) is not optimised:
  # it compiles in half the time of -O1 and computes the same numbers, as
  # neither level contracts or reorders floating-point operations.
  target_compile_options(${ZT_NAME} PRIVATE -O0)
  # Each test case starts its executable afresh: linked at a fixed
  # address, it has no relocations to apply, a third less of each start.
  # Qt's tests keep the position-independent link Qt asks for.
  if(NOT ZT_OWN_HEADER)
    target_link_options(${ZT_NAME} PRIVATE -no-pie)
  endif()
  target_compile_options(${ZT_NAME} PRIVATE ${ZOLT_GCC12_FALSE_ALARMS})
  gtest_discover_tests(${ZT_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # The discovered tests take their properties as separate words, so only
    # one variable can be given here; the build folder and the sanitizer
    # options are compiled into the test support instead.
    PROPERTIES ENVIRONMENT "ZOLT_SOURCE_DIR=${ZOLT_SOURCE_ROOT}")
endfunction()
