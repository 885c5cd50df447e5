# The outside libraries, each behind a target of our own name (snake_dep_*). A desktop build finds
# them as Debian installs them (pkg-config, CMake package files). A cross build for a phone makes
# them first -- SDL's Android project adds SDL2, SDL2_mixer and Bullet as subprojects, an Xcode
# project brings its frameworks -- and the targets it made are used as they are: then nothing here
# asks for pkg-config, libepoxy or any other desktop-only piece. See docs/mobile.md.
#
#   SDL2::SDL2                                    else find_package(SDL2)
#   SDL2_mixer::SDL2_mixer                        else pkg-config SDL2_mixer
#   BulletDynamics, BulletCollision, LinearMath   else pkg-config bullet
#     (with SNAKE_BULLET_INCLUDE_DIR, the folder of btBulletDynamicsCommon.h)
#   nlohmann_json::nlohmann_json                  else find_package(nlohmann_json)
#   stb (stb_image, stb_image_write and stb_truetype compiled, their headers with it)
#                                                 else pkg-config stb

find_package(Threads REQUIRED)
find_package(PkgConfig)

function(snake_need_pkg_config what)
  if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "${what}: make its target before adding the game, or install pkg-config (see cmake/Dependencies.cmake)")
  endif()
endfunction()

add_library(snake_dep_sdl2 INTERFACE)
if(NOT TARGET SDL2::SDL2)
  find_package(SDL2 REQUIRED)
endif()
target_link_libraries(snake_dep_sdl2 INTERFACE SDL2::SDL2)

add_library(snake_dep_mixer INTERFACE)
if(TARGET SDL2_mixer::SDL2_mixer)
  target_link_libraries(snake_dep_mixer INTERFACE SDL2_mixer::SDL2_mixer)
else()
  snake_need_pkg_config("SDL2_mixer")
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  target_link_libraries(snake_dep_mixer INTERFACE PkgConfig::SDL2_MIXER)
endif()

set(SNAKE_BULLET_INCLUDE_DIR "" CACHE PATH "Bullet's headers, when Bullet's targets are made by the enclosing build")
add_library(snake_dep_bullet INTERFACE)
if(TARGET BulletDynamics)
  if(NOT SNAKE_BULLET_INCLUDE_DIR)
    message(FATAL_ERROR "Bullet's targets are given: set SNAKE_BULLET_INCLUDE_DIR to the folder of btBulletDynamicsCommon.h")
  endif()
  target_link_libraries(snake_dep_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
  target_include_directories(snake_dep_bullet INTERFACE "${SNAKE_BULLET_INCLUDE_DIR}")
else()
  snake_need_pkg_config("Bullet")
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  target_link_libraries(snake_dep_bullet INTERFACE PkgConfig::BULLET)
endif()

if(NOT TARGET nlohmann_json::nlohmann_json)
  find_package(nlohmann_json 3.10 REQUIRED)
endif()

add_library(snake_dep_stb INTERFACE)
if(TARGET stb)
  target_link_libraries(snake_dep_stb INTERFACE stb)
else()
  snake_need_pkg_config("stb")
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(snake_dep_stb INTERFACE PkgConfig::STB)
endif()

# The GL the renderer is compiled against: desktop GL and ES contexts through libepoxy, or the ES
# 3.0 headers and library alone, so nothing past ES 3.0 can be called.
add_library(snake_gl INTERFACE)
if(SNAKE_GLES)
  find_path(SNAKE_GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
  target_include_directories(snake_gl INTERFACE "${SNAKE_GLES3_INCLUDE_DIR}")
  # Emscripten's linker brings its own ES 3.0 layer over WebGL 2.
  if(NOT EMSCRIPTEN)
    find_library(SNAKE_GLES3_LIBRARY NAMES GLESv3 GLESv2 REQUIRED)
    target_link_libraries(snake_gl INTERFACE "${SNAKE_GLES3_LIBRARY}")
  endif()
  add_compile_definitions(SNAKE_GLES=1)
else()
  snake_need_pkg_config("libepoxy")
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  target_link_libraries(snake_gl INTERFACE PkgConfig::EPOXY)
endif()
