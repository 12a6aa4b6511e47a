# Every third-party library comes from Debian's packages (tools/setup/packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Freetype REQUIRED)
# FindBullet (the module), not Bullet's CONFIG file, whose paths are relative.
find_package(Bullet MODULE REQUIRED)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY NAMES ${lib} REQUIRED)
  list(APPEND RECAST_LIBRARIES ${RECAST_${lib}_LIBRARY})
endforeach()

if(KELVORA_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(KELVORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Header-only maths: glm is the engine's vector type, so it is part of the core's public interface.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
endif()

# Imported targets with SYSTEM includes so their headers never trip our warnings.
add_library(kelvora_bullet INTERFACE)
target_include_directories(kelvora_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(kelvora_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(kelvora_recast INTERFACE)
target_include_directories(kelvora_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(kelvora_recast INTERFACE ${RECAST_LIBRARIES})
