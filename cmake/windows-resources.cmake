# The Windows resources of a program (a version resource from the project's
# one version, and its icon), compiled by windres into the .exe. The
# copyright is LICENSE's own line. Included from the top CMakeLists.txt when
# building for Windows.
enable_language(RC)
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE tarvo_belko_copyright REGEX "^Copyright ")
string(REPLACE "Copyright (c)" "Copyright ©" tarvo_belko_copyright "${tarvo_belko_copyright}")
set(TARVO_BELKO_COMPANY "The TARVO and BELKO maintainers")

# windows_resources(TARGET PROGRAM DESCRIPTION)
function(windows_resources target program description)
  set(RESOURCE_PROGRAM ${program})
  set(RESOURCE_DESCRIPTION "${description}")
  set(RESOURCE_COMPANY "${TARVO_BELKO_COMPANY}")
  set(RESOURCE_COPYRIGHT "${tarvo_belko_copyright}")
  set(RESOURCE_ICON "${CMAKE_SOURCE_DIR}/packaging/windows/${program}.ico")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows-resources.rc.in
                 ${CMAKE_BINARY_DIR}/generated/${program}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/${program}.rc)
endfunction()
