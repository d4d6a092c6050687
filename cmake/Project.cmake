# Shared settings and helpers for all three builds (native, win64, win32).

set(TESSALY_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(TESSALY_STB_INCLUDE /usr/include/stb)

if(TESSALY_TARGET STREQUAL "native")
  set(TESSALY_WINDOWS OFF)
else()
  set(TESSALY_WINDOWS ON)
  # Runtime inside the binary: Windows binaries import only system DLLs.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++ -municode")
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-s")
  set(CMAKE_SHARED_LINKER_FLAGS_RELEASE "-s")
  # zlib goes inside the binary too; an import library found earlier is dropped from the cache.
  set(ZLIB_USE_STATIC_LIBS ON)
  if(ZLIB_LIBRARY_RELEASE MATCHES "\\.dll\\.a$")
    unset(ZLIB_LIBRARY_RELEASE CACHE)
  endif()
endif()

if(TESSALY_FUZZ)
  set(TESSALY_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${TESSALY_SANITIZE} -g)
  add_link_options(${TESSALY_SANITIZE})
endif()

# Code that goes into dialoglib.dll: -O2 rather than the Release default -O3 on Windows. The
# wizard's time goes to system calls, not to our loops, and the smaller code keeps the DLL from
# growing now that its sections are page-aligned in the file (see dialoglib/CMakeLists.txt).
function(tessaly_dll_code target)
  if(TESSALY_WINDOWS)
    target_compile_options(${target} PRIVATE -O2)
  endif()
endfunction()

# GoogleTest from Debian's sources, built once per build folder for this target.
function(tessaly_use_gtest)
  if(NOT TARGET gtest)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    tessaly_test_code(gtest)
    tessaly_test_code(gtest_main)
  endif()
endfunction()

# Test programs' own code is built without optimisation: optimising the assertion macros costs
# more compile time than all the tests take to run, and the code under test, which comes from
# the libraries, keeps its release flags.
function(tessaly_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# A native unit test: runs directly.
function(tessaly_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  tessaly_use_gtest()
  add_executable(${name} ${T_SOURCES})
  tessaly_test_code(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# A Windows test program: runs under wine64 (with Xvfb when no display is set) and a timeout.
# ARGS are passed to the program; TIMEOUT bounds the whole run (default 300 s).
function(tessaly_wine_test name)
  cmake_parse_arguments(T "GTEST" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_GTEST)
    tessaly_use_gtest()
    list(APPEND T_LIBS gtest)
    list(APPEND T_SOURCES ${TESSALY_ROOT}/cmake/gtest_wmain.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  tessaly_test_code(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  tessaly_add_wine_run(${name} ${name} TIMEOUT ${T_TIMEOUT} ARGS ${T_ARGS})
endfunction()

# Registers a CTest entry that runs an already defined Windows target under Wine. With DPI, the
# program runs on a display of that DPI: its prefix's LogPixels says so; the program sees
# TESSALY_DPI.
function(tessaly_add_wine_run testname target)
  cmake_parse_arguments(T "" "TIMEOUT;DPI" "ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${testname}
           COMMAND ${TESSALY_ROOT}/scripts/wine-run.sh --timeout ${T_TIMEOUT} $<TARGET_FILE:${target}> ${T_ARGS})
  set_tests_properties(${testname} PROPERTIES TIMEOUT ${T_TIMEOUT})
  tessaly_wine_environment(${testname} DPI ${T_DPI})
endfunction()

# Gives a test that runs Windows programs a Wine prefix of its own (wine/<test>.wineprefix,
# copied from the build folder's wine.wineprefix on first use, see scripts/wine-prefix.sh) and a
# private Xvfb per program: no two tests share a wineserver, a desktop or a screen, so CTest may
# run them side by side. With DPI, the prefix is one whose LogPixels says that DPI.
function(tessaly_wine_environment testname)
  cmake_parse_arguments(T "" "DPI" "" ${ARGN})
  set(prefix_dir ${CMAKE_BINARY_DIR}/wine)
  set(environment "TESSALY_WINE_TEMPLATE=${CMAKE_BINARY_DIR}/wine.wineprefix;TESSALY_OWN_DISPLAY=1")
  if(T_DPI)
    list(APPEND environment "WINEPREFIX=${prefix_dir}/${testname}-dpi${T_DPI}.wineprefix" "TESSALY_DPI=${T_DPI}")
  else()
    list(APPEND environment "WINEPREFIX=${prefix_dir}/${testname}.wineprefix")
  endif()
  set_tests_properties(${testname} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# Copies dialoglib.dll beside a host program on every build, not only when the program relinks:
# a rebuilt DLL alone must not leave the host loading the old one.
function(tessaly_dialoglib_beside target)
  add_custom_target(${target}_dialoglib
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:dialoglib> $<TARGET_FILE_DIR:${target}>)
  add_dependencies(${target}_dialoglib dialoglib)
  add_dependencies(${target} ${target}_dialoglib)
endfunction()
