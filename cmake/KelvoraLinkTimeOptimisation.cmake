# Link-time optimisation for the optimised builds: the engine is many small classes in many source
# files (handles, transforms, components), and inlining across those files is worth about 5 % of a
# headless game frame. Debug and sanitizer builds stay without it (slow links, worse diagnostics).
# Clang links through lld when it is installed: its ThinLTO runs the backends in parallel and is the
# linker phone toolchains use; otherwise the default linker with the compiler's plugin.
set(_kelvora_optimised_build FALSE)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(_kelvora_optimised_build TRUE)
endif()
if(KELVORA_LTO AND _kelvora_optimised_build AND NOT KELVORA_SANITIZE AND NOT KELVORA_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    find_program(KELVORA_LLD ld.lld)
    if(KELVORA_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
  include(CheckIPOSupported)
  check_ipo_supported(RESULT _kelvora_ipo OUTPUT _kelvora_ipo_output LANGUAGES C CXX)
  if(_kelvora_ipo)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    message(STATUS "Kelvora: link-time optimisation on")
  else()
    message(STATUS "Kelvora: link-time optimisation unavailable with this toolchain, building without it")
  endif()
endif()
