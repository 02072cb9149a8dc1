# Helpers shared by the project's CMake files.

# floeward_library(<name> [OBJECT] DIRECTORIES <dir>... [LIBRARIES <lib>...])
# A static library (or, with OBJECT, an object library whose objects another
# library takes in) made of every .cpp file in the given folders, relative to the
# current source folder; sub-folders are not included, each is named on its own.
# New files are picked up when the build is configured again.
function(floeward_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "DIRECTORIES;LIBRARIES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRECTORIES)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${name}: there is no folder ${dir}")
    endif()
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES})
  elseif(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES})
  else()
    # A subsystem whose folders hold no code yet is an empty interface library,
    # so the libraries above it can name it already.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBRARIES})
  endif()
endfunction()

# floeward_test(<name> LABEL <label> [TIMEOUT <seconds>] SOURCES <file>... LIBRARIES <lib>...)
# A GoogleTest executable whose tests are registered with CTest under the label
# (each stopped after the timeout, when one is given).
# Tests run headless: SDL gets its dummy drivers, and the data folder of the tests
# is passed as FLOEWARD_TEST_DATA.
function(floeward_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE FLOEWARD_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  # Value-parameterised cases keep GoogleTest's own names (an index or the
  # suite's name generator's): CTest's "pretty" names would hold the printed
  # value, raw bytes with pointers for a struct, or the whole list comment.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${ARG_LABEL} ${timeout}
    ENVIRONMENT SDL_VIDEODRIVER=dummy
    ENVIRONMENT SDL_AUDIODRIVER=dummy
    DISCOVERY_TIMEOUT 60)
endfunction()

# floeward_fuzz_target(<name> SOURCE <file> LIBRARIES <lib>...)
# A libFuzzer target; only built when FLOEWARD_FUZZ is on.
function(floeward_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBRARIES" ${ARGN})
  if(NOT FLOEWARD_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # The fuzz preset builds only these (and what they link), not the tests.
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${name})
endfunction()


# floeward_luabind(<target>)
# Compiles a library of script bindings the way luabind needs it, in the luabind job pool.
function(floeward_luabind target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_definitions(${target} INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
    return()
  endif()
  target_compile_definitions(${target} PUBLIC LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
  set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE luabind)
  if(FLOEWARD_SANITIZE OR FLOEWARD_FUZZ)
    # UBSan reports false alignment errors inside luabind's own code.
    target_compile_options(${target} PRIVATE -fno-sanitize=alignment)
  endif()
endfunction()

# floeward_map(<target>)
# Writes <target>.map beside the program after each link: its functions and line
# numbers as sections and offsets, so its crash texts can name them (tools/mkmap,
# which reads the program with readelf and objdump).
function(floeward_map target)
  add_dependencies(${target} mkmap)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND mkmap $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.map
    VERBATIM)
endfunction()
