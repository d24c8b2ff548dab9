# The build's asset folder: authored content plus the system fonts the app draws with.
# Fonts are found here, at configure time, and copied; they are never committed.
set(HIJAIYAH_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

find_file(HIJAIYAH_ARABIC_FONT NAMES NotoNaskhArabic-Regular.ttf Amiri-Regular.ttf
  PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/fonts-hosny-amiri
        /usr/share/fonts/truetype/amiri /usr/share/fonts
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Latin text is set in SIL Andika, drawn for beginning readers (a and g as they
# learn to write them).
find_file(HIJAIYAH_ANDIKA_FONT NAMES Andika-Regular.ttf
  PATHS /usr/share/fonts/truetype/andika /usr/share/fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)
find_file(HIJAIYAH_ANDIKA_BOLD_FONT NAMES Andika-Bold.ttf
  PATHS /usr/share/fonts/truetype/andika /usr/share/fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)

file(MAKE_DIRECTORY ${HIJAIYAH_ASSET_DIR}/fonts)
configure_file(${HIJAIYAH_ARABIC_FONT} ${HIJAIYAH_ASSET_DIR}/fonts/arabic.ttf COPYONLY)
configure_file(${HIJAIYAH_ANDIKA_FONT} ${HIJAIYAH_ASSET_DIR}/fonts/latin.ttf COPYONLY)
configure_file(${HIJAIYAH_ANDIKA_BOLD_FONT} ${HIJAIYAH_ASSET_DIR}/fonts/latin-bold.ttf COPYONLY)

# Content is copied on every build so edits to content/ show up without a reconfigure.
add_custom_target(assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${HIJAIYAH_ASSET_DIR}/content
  COMMENT "Copying content to the asset folder")
