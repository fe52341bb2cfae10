# Every dependency is a Debian package (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(OpenAL REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The physics world restates Bullet 3.24's island pass (src/platform/physics/internal/
# sleep_aware_world.cpp); another Bullet needs that code checked again, or Bullet's own world.
option(WM_STOCK_BULLET_WORLD "Step physics with Bullet's own btDiscreteDynamicsWorld" OFF)
if(WM_STOCK_BULLET_WORLD)
  add_compile_definitions(WM_STOCK_BULLET_WORLD)
elseif(NOT BULLET_VERSION VERSION_EQUAL 3.24)
  message(FATAL_ERROR "Bullet ${BULLET_VERSION} found, but the physics world's island pass is written for "
    "Bullet 3.24. Install Bullet 3.24, or configure with -DWM_STOCK_BULLET_WORLD=ON to use Bullet's own world.")
endif()
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Recast/Detour ships neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(RecastNavigation::All INTERFACE IMPORTED)
foreach(lib DetourTileCache DetourCrowd Detour Recast)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(RecastNavigation::All INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
target_include_directories(RecastNavigation::All INTERFACE ${RECAST_INCLUDE_DIR})
