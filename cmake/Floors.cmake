# The build keeps the layers of the code. Each floor is a static library of one or more source
# folders that links only the floors below it:
#
#   common
#   time < scene < io < services                         (core)
#   graphics < ui, audio < fx; physics                   (world)
#   render, platform                                     (GL and the operating system)
#   loop                                                 (the frame driver, engine assembly)
#   game < autoplay < app
#
# A floor sees headers through a folder of links made for it alone (build/floors/<target>), so an
# #include of a floor above does not compile; and a check program links the whole floor with
# nothing above it, so a call into a floor above does not link. build/floors.txt lists the floors
# for scripts/check-layers.

option(SNAKE_CHECK_FLOORS "Link each floor alone to prove it needs nothing above it" ON)

file(WRITE "${PROJECT_BINARY_DIR}/floors.txt" "# target: folders | floors it links\n")

# snake_floor(<target> FOLDERS <folders under src/>... [FLOORS <floors below>...]
#             [LIBRARIES <outside libraries, private>...] [PUBLIC_LIBRARIES <outside, public>...])
# Each folder's CMakeLists.txt adds its files with target_sources(<target> PRIVATE ...).
function(snake_floor target)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "" "FOLDERS;FLOORS;LIBRARIES;PUBLIC_LIBRARIES")
  add_library(${target} STATIC)
  set(root "${PROJECT_BINARY_DIR}/floors/${target}")
  foreach(folder IN LISTS F_FOLDERS)
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
    add_subdirectory("${PROJECT_SOURCE_DIR}/src/${folder}" "${PROJECT_BINARY_DIR}/src/${folder}")
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${F_FLOORS} ${F_PUBLIC_LIBRARIES} PRIVATE snake_warnings ${F_LIBRARIES})
  string(REPLACE ";" " " folders "${F_FOLDERS}")
  string(REPLACE ";" " " floors "${F_FLOORS}")
  file(APPEND "${PROJECT_BINARY_DIR}/floors.txt" "${target}: ${folders} | ${floors}\n")
  if(SNAKE_CHECK_FLOORS)
    add_executable(${target}_alone "${PROJECT_SOURCE_DIR}/cmake/FloorAlone.cpp")
    target_link_libraries(${target}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    set_target_properties(${target}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/floors")
  endif()
endfunction()
