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
#
# Each source folder has a public face and may have a private part, its detail/ folder: the
# headers only the floor itself includes. The link folder other floors see leaves detail/ out, so
# an #include of another floor's detail/ header does not compile; the floor's own files reach it
# through a second link folder (build/floors-detail/<target>) that holds only the detail/ parts.
# A test of a floor's internals asks for them by name: it links <target>_detail.

option(SNAKE_CHECK_FLOORS "Link each floor alone to prove it needs nothing above it" ON)

file(WRITE "${PROJECT_BINARY_DIR}/floors.txt" "# target: folders | floors it links\n")

# Makes <face> a folder of links to every entry of <source> but its detail/ folder, and takes out
# the links whose entry has gone (a header moved into detail/ leaves the face).
function(snake_floor_face source face)
  if(IS_SYMLINK "${face}")
    file(REMOVE "${face}")  # a build made before the faces linked the whole folder: the link only
  endif()
  file(MAKE_DIRECTORY "${face}")
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
  list(REMOVE_ITEM entries detail)
  file(GLOB linked LIST_DIRECTORIES true RELATIVE "${face}" "${face}/*")
  foreach(entry IN LISTS linked)
    if(NOT entry IN_LIST entries)
      file(REMOVE "${face}/${entry}")
    endif()
  endforeach()
  foreach(entry IN LISTS entries)
    if(NOT IS_SYMLINK "${face}/${entry}")
      file(CREATE_LINK "${source}/${entry}" "${face}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# snake_floor(<target> FOLDERS <folders under src/>... [FLOORS <floors below>...]
#             [LIBRARIES <outside libraries, private>...] [PUBLIC_LIBRARIES <outside, public>...])
# Each folder's CMakeLists.txt adds its files with target_sources(<target> PRIVATE ...).
function(snake_floor target)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "" "FOLDERS;FLOORS;LIBRARIES;PUBLIC_LIBRARIES")
  add_library(${target} STATIC)
  set(root "${PROJECT_BINARY_DIR}/floors/${target}")
  set(inner "${PROJECT_BINARY_DIR}/floors-detail/${target}")
  foreach(folder IN LISTS F_FOLDERS)
    set(source "${PROJECT_SOURCE_DIR}/src/${folder}")
    snake_floor_face("${source}" "${root}/${folder}")
    file(MAKE_DIRECTORY "${inner}/${folder}")
    if(EXISTS "${source}/detail" AND NOT IS_SYMLINK "${inner}/${folder}/detail")
      file(CREATE_LINK "${source}/detail" "${inner}/${folder}/detail" SYMBOLIC)
    elseif(NOT EXISTS "${source}/detail" AND IS_SYMLINK "${inner}/${folder}/detail")
      file(REMOVE "${inner}/${folder}/detail")
    endif()
    add_subdirectory("${source}" "${PROJECT_BINARY_DIR}/src/${folder}")
  endforeach()
  target_include_directories(${target} PUBLIC "${root}" PRIVATE "${inner}")
  target_link_libraries(${target} PUBLIC ${F_FLOORS} ${F_PUBLIC_LIBRARIES} PRIVATE snake_warnings ${F_LIBRARIES})
  # The named way in for tests of the floor's internals.
  add_library(${target}_detail INTERFACE)
  target_include_directories(${target}_detail INTERFACE "${inner}")
  target_link_libraries(${target}_detail INTERFACE ${target})
  string(REPLACE ";" " " folders "${F_FOLDERS}")
  string(REPLACE ";" " " floors "${F_FLOORS}")
  file(APPEND "${PROJECT_BINARY_DIR}/floors.txt" "${target}: ${folders} | ${floors}\n")
  if(SNAKE_CHECK_FLOORS)
    add_executable(${target}_alone "${PROJECT_SOURCE_DIR}/cmake/FloorAlone.cpp")
    target_link_libraries(${target}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    set_target_properties(${target}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/floors")
  endif()
endfunction()
