# `cmake --install build [--prefix DIR]` puts the game where a Linux desktop finds it: the program
# in bin/, its content in share/snake-ascent/content (found by the program relative to itself, so
# any prefix works), the menu entry in share/applications and the icons in the hicolor theme.
include(GNUInstallDirs)

set(SNAKE_INSTALL_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/snake-ascent/content")
file(RELATIVE_PATH SNAKE_INSTALLED_CONTENT "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${SNAKE_INSTALL_CONTENT_DIR}")
target_compile_definitions(snake_io PRIVATE SNAKE_INSTALLED_CONTENT="${SNAKE_INSTALLED_CONTENT}")

install(TARGETS snake-ascent RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${SNAKE_INSTALL_CONTENT_DIR}")
if(SNAKE_BUNDLE_FONTS)
  install(DIRECTORY "${SNAKE_BUNDLED_FONTS_DIR}/" DESTINATION "${SNAKE_INSTALL_CONTENT_DIR}/fonts")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/packaging/snake-ascent.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The icon at each size the theme names, drawn by scripts/make-icon (not scaled from one picture).
foreach(size 48 64 72 96 128 144 192 256 512)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/snake-ascent-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME snake-ascent.png)
endforeach()
