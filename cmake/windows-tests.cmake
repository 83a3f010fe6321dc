# The tests cross-built for Windows: GoogleTest built from source with the
# same compiler (Debian's googletest package puts the sources in
# /usr/src/googletest), and every test program run under Wine by
# tools/wine-run, ctest's emulator. Included from tests/ when cross-building.
set(TARVO_BELKO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
if(NOT EXISTS ${TARVO_BELKO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${TARVO_BELKO_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()

# GoogleTest's project enables C as well: the C compiler that goes with the
# C++ one, where the toolchain names none.
if(NOT CMAKE_C_COMPILER)
  string(REGEX REPLACE "g\\+\\+([^/]*)$" "gcc\\1" tarvo_belko_c_compiler "${CMAKE_CXX_COMPILER}")
  set(CMAKE_C_COMPILER ${tarvo_belko_c_compiler})
endif()

# GoogleTest's own code is built without our warning flags: -Werror is for
# this project's code.
get_directory_property(tarvo_belko_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${TARVO_BELKO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tarvo_belko_options}")
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# Every test program runs under Wine; its tests are listed when ctest starts
# (inside the Wine session of that run), not while building.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-run test)
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
