# Shared build rules for Vitrel's libraries, tests, benchmarks and fuzz targets.
# Paths are taken from VITREL_SOURCE_DIR, not CMAKE_SOURCE_DIR, so that the
# tree also builds as a subproject of another one.
set(VITREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})

set(VITREL_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives in libstdc++ headers at -O2/-O3.
  list(APPEND VITREL_WARNINGS -Wno-stringop-overflow -Wno-array-bounds -Wno-restrict)
endif()

if(VITREL_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation makes GCC 12 report uninitialised reads
    # inside libstdc++ (std::regex, std::function) that cannot happen.
    list(APPEND VITREL_WARNINGS -Wno-maybe-uninitialized)
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VITREL_SANITIZE_THREADS)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(VITREL_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vitrel_pkg_dependency(PREFIX MODULE...): a third-party library found through
# pkg-config as the imported target PkgConfig::PREFIX. The installed package
# finds it again the same way (vitrel.pc's Requires.private, the CMake
# package of a static build), so every such library is declared here.
function(vitrel_pkg_dependency prefix)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  list(JOIN ARGN " " modules)
  set_property(GLOBAL APPEND PROPERTY VITREL_PKG_DEPENDENCIES "${prefix}=${modules}")
endfunction()

# vitrel_add_library(NAME [GLOBS pattern...] [LIBS ...])
# Builds every .cpp below the current source folder (or the files matching the
# GLOBS patterns, relative to it, not recursive) into a static library. These
# libraries are the parts the tests link; the installed libraries are made of
# their objects (cmake/VitrelPackage.cmake).
# Files named *_avx2.cpp are compiled with AVX2 and FMA enabled; the code that
# calls them must check the processor first.
function(vitrel_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;GLOBS" ${ARGN})
  if(ARG_GLOBS)
    set(patterns)
    foreach(g IN LISTS ARG_GLOBS)
      list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${g})
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${VITREL_SOURCE_DIR}/src)
    if(ARG_LIBS)
      target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY VITREL_PART_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${VITREL_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VITREL_WARNINGS})
  foreach(src IN LISTS sources)
    if(src MATCHES "_avx2\\.cpp$")
      # No contraction: fast kernels must give the reference path's exact bytes.
      set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma;-ffp-contract=off")
    endif()
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# vitrel_add_tests(LIBS ...): one GoogleTest executable per *Test.cpp file in the
# current folder, each registered with CTest.
function(vitrel_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(RELATIVE_PATH rel ${VITREL_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(test IN LISTS tests)
    get_filename_component(base ${test} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${test})
    target_compile_options(${target} PRIVATE ${VITREL_WARNINGS})
    target_include_directories(${target} PRIVATE ${VITREL_SOURCE_DIR}/src ${VITREL_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "VITREL_WIDGETSET=headless;VITREL_SOURCE_DIR=${VITREL_SOURCE_DIR}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()

# vitrel_add_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program.
function(vitrel_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VITREL_WARNINGS})
  target_include_directories(${name} PRIVATE ${VITREL_SOURCE_DIR}/src ${VITREL_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# vitrel_add_fuzzer(NAME SOURCES ... LIBS ...): a fuzz target exposing
# LLVMFuzzerTestOneInput. With VITREL_LIBFUZZER it links libFuzzer; otherwise it
# links a small driver that replays the seed corpus fuzz/corpus/NAME and a fixed
# number of deterministic mutations of it, registered with CTest.
function(vitrel_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VITREL_WARNINGS})
  target_include_directories(${name} PRIVATE ${VITREL_SOURCE_DIR}/src ${VITREL_SOURCE_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${VITREL_SOURCE_DIR}/fuzz/corpus/${name})
  if(VITREL_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${VITREL_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME fuzz_${name} COMMAND ${name} --mutations=300 ${corpus})
  endif()
endfunction()
