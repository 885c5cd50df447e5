# The program's link for the browser and the site around it.
#
# The content goes into one package the page downloads beside the program (snake-ascent.data) and
# is mounted at /content. It is the game's own content as it stands, with two web-only savings:
# the music as Ogg Vorbis instead of PCM (the mixer streams either; AudioDevice takes the .ogg
# where the .wav is absent) and the two fonts cut down to the characters the game can draw.

set(site "${PROJECT_BINARY_DIR}/site")
set(staged "${PROJECT_BINARY_DIR}/content")
set(source_content "${PROJECT_SOURCE_DIR}/../../content")
set(SNAKE_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "folder of the DejaVu faces to cut down")

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${source_content}/*")
set(staged_stamp "${PROJECT_BINARY_DIR}/content.stamp")
add_custom_command(OUTPUT "${staged_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E env "FONT_DIR=${SNAKE_FONT_DIR}"
          "${PROJECT_SOURCE_DIR}/stage-content" "${source_content}" "${staged}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${staged_stamp}"
  DEPENDS ${content_files} "${PROJECT_SOURCE_DIR}/stage-content" "${PROJECT_SOURCE_DIR}/font-characters.py"
  COMMENT "Staging the content for the web (Ogg music, fonts cut to the game's characters)"
  VERBATIM)
add_custom_target(web_content DEPENDS "${staged_stamp}")

# Link options that hold a '$' or quotes go through a response file, which no shell rewrites.
file(WRITE "${PROJECT_BINARY_DIR}/link-options.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency','UTF8ToString']\n")

add_dependencies(snake-ascent web_content)
# The content is packed by the link: a changed file links again.
set_property(TARGET snake-ascent APPEND PROPERTY LINK_DEPENDS "${staged_stamp}" "${PROJECT_SOURCE_DIR}/post.js")
set_target_properties(snake-ascent PROPERTIES SUFFIX ".js")
target_link_options(snake-ascent PRIVATE
  -fexceptions
  "@${PROJECT_BINARY_DIR}/link-options.rsp"
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,node -lnodefs.js
  "SHELL:--post-js ${PROJECT_SOURCE_DIR}/post.js"
  "SHELL:--preload-file ${staged}@/content")

file(GLOB page_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/../../web/site/*")
add_custom_target(site ALL
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${site}"
  COMMAND "${CMAKE_COMMAND}" -E copy ${page_files} "${site}/"
  COMMAND "${CMAKE_COMMAND}" -E copy
          "$<TARGET_FILE_DIR:snake-ascent>/snake-ascent.js" "$<TARGET_FILE_DIR:snake-ascent>/snake-ascent.wasm"
          "$<TARGET_FILE_DIR:snake-ascent>/snake-ascent.data" "${site}/"
  COMMAND "${PROJECT_SOURCE_DIR}/finish-site" "${site}" "${source_content}"
  DEPENDS snake-ascent ${page_files}
  COMMENT "Assembling the site in ${site}"
  VERBATIM)
