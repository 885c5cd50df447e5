# The fonts the text is drawn with. A desktop reads them from the system (fonts-dejavu-core); a
# phone has none, so its packaged content must carry them as fonts/ (FontAtlas reads
# fonts/<face>.ttf of the content folder first). With SNAKE_BUNDLE_FONTS the build copies the
# faces into build/bundle/fonts/, for a phone's packaging to add to its content, and the desktop
# install puts them in the installed content too.
set(SNAKE_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "folder of the DejaVu faces to bundle")
set(SNAKE_BUNDLED_FONTS_DIR "${PROJECT_BINARY_DIR}/bundle/fonts")
set(snake_font_faces DejaVuSans.ttf DejaVuSans-Bold.ttf)
if(SNAKE_BUNDLE_FONTS)
  foreach(face IN LISTS snake_font_faces)
    if(NOT EXISTS "${SNAKE_FONT_DIR}/${face}")
      message(FATAL_ERROR "SNAKE_BUNDLE_FONTS: ${SNAKE_FONT_DIR}/${face} not found (install fonts-dejavu-core or set SNAKE_FONT_DIR)")
    endif()
    configure_file("${SNAKE_FONT_DIR}/${face}" "${SNAKE_BUNDLED_FONTS_DIR}/${face}" COPYONLY)
  endforeach()
endif()
