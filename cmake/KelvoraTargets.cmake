# Helpers that give every target of ours the same standard, warnings and include root.
# Warnings are errors on our code only: third-party headers come in as SYSTEM includes.

function(kelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                         -Werror)
  # A local that hides another local or a parameter is the bug class we want caught. GCC names it
  # -Wshadow=local; Clang has no such subset: -Wshadow covers locals (and names from enclosing
  # classes and namespaces), -Wshadow-uncaptured-local adds lambda locals that hide what is not captured.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wshadow -Wshadow-uncaptured-local)
  else()
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # GCC 12 at -O2/-O3 reports impossible overlaps inside libstdc++'s string concatenation
  # (-Wrestrict, a known false positive); it would fail Release builds of correct code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# kelvora_module(<target> DIR <folder> [RECURSE] [DEPS <public deps>...] [PRIVATE_DEPS <private deps>...])
# One library per folder; its sources are every .cpp in the folder (and its subfolders with RECURSE).
function(kelvora_module target)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${target} PRIVATE KELVORA_ASSET_DIR="${KELVORA_ASSET_DIR}")
  kelvora_warnings(${target})
endfunction()

# kelvora_test(<name> DIR <folder> DEPS <libs>...)
# One GoogleTest executable per tested folder; every .cpp in it is a test source.
function(kelvora_test name)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KELVORA_ASSET_DIR="${KELVORA_ASSET_DIR}"
                             KELVORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  kelvora_warnings(${name})
  # Silent audio. CMake 3.25's test discovery keeps only the first entry of a list-valued property
  # (escaped semicolons included), so each variable goes in a property of its own.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null"
                       ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# kelvora_program_path(<out variable> <executable target>)
# A path that runs the target from a test's command line or a script (a shell, a cmake -P script, a
# generator): the executable itself, or in a cross build a small launcher that runs it under the
# emulator (CMAKE_CROSSCOMPILING_EMULATOR), which CMake adds on its own only to a test's first word.
function(kelvora_program_path out target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${out} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(launcher "${CMAKE_BINARY_DIR}/emulated/${target}")
  set(${out} "${launcher}" PARENT_SCOPE)
  # One launcher per target, however many folders ask for it.
  get_property(made GLOBAL PROPERTY KELVORA_EMULATED_PROGRAMS)
  if(target IN_LIST made)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KELVORA_EMULATED_PROGRAMS ${target})
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
  file(GENERATE OUTPUT "${launcher}"
       CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:${target}>\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
