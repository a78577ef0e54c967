# Common settings of the project's own targets.

# Warnings on for our code; third-party headers come in as system headers.
function(ravelo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endfunction()

# ravelo_library(<name> SOURCES ... LIBS ...): one STATIC library per src/ folder,
# included as "layer/Header.h" from the src/ root.
function(ravelo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  ravelo_warnings(${name})
endfunction()

# ravelo_test(<name> SOURCES ... LIBS ...): one GoogleTest program per layer, its cases
# registered with CTest one by one. Qt tests need no display. The source and build folders
# reach the tests as the macros RAVELO_SOURCE_DIR and RAVELO_BINARY_DIR.
function(ravelo_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RAVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RAVELO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  ravelo_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Header-only standalone Asio.
if(NOT TARGET ravelo_asio)
  add_library(ravelo_asio INTERFACE)
  target_compile_definitions(ravelo_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
  target_link_libraries(ravelo_asio INTERFACE Threads::Threads)
endif()

# SimpleIni as Debian ships it: header only, no converter header.
if(NOT TARGET ravelo_simpleini)
  add_library(ravelo_simpleini INTERFACE)
  target_compile_definitions(ravelo_simpleini INTERFACE SI_NO_CONVERSION)
endif()
