# The browser build's product: the page in HIJAIYAH_PAGE_DIR (build/web/), a
# folder any static web server can serve as it is.
#
#   index.html app.js manifest.webmanifest   the page, its script, the install manifest
#   sw.js                                    the service worker (the offline copy)
#   hijaiyah.js hijaiyah.wasm                the program
#   hijaiyah-assets.js hijaiyah-assets.data  fonts and content, loaded before it starts
#   assets/audio/                            the spoken clips, fetched when first wanted
#   icons/                                   the app's icon at the sizes phones ask for
set(HIJAIYAH_PAGE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where make web puts the page")
set(page ${HIJAIYAH_PAGE_DIR})
file(MAKE_DIRECTORY ${page}/icons)

# Functions the page's script calls, and the runtime parts it and the asset
# package's loader use.
set(exported_runtime ccall UTF8ToString FS addRunDependency removeRunDependency
    FS_createPath FS_createDataFile FS_createPreloadedFile)
list(JOIN exported_runtime "," exported_runtime)
add_executable(hijaiyah web/main.cpp)
target_link_libraries(hijaiyah PRIVATE hijaiyah_app)
set_target_properties(hijaiyah PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page})
target_link_options(hijaiyah PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=${exported_runtime}
  -sDYNAMIC_EXECUTION=0 -lGL -lidbfs.js
  # What SDL's audio calls in JavaScript (emscripten's own SDL port adds these);
  # from a file, since their names begin with $.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json)
add_dependencies(hijaiyah assets audio_clips)

# The fonts go into the package cut down to the writing the app shows: Latin
# with its accents and transliteration letters, Arabic with its marks and
# forms (every layout feature kept, so the shaping is the same), and the
# punctuation, arrows and symbols of the buttons. A third of their bytes for
# the first visit, the same glyphs. A character outside these ranges would
# show as a box in the browser only: add its block here.
find_program(HIJAIYAH_PYFTSUBSET pyftsubset REQUIRED)  # Debian's fonttools
set(font_ranges
  U+0020-007E U+00A0-024F U+0300-036F U+1E00-1EFF U+2000-206F U+20A0-20CF U+2100-214F
  U+2190-21FF U+2200-23FF U+25A0-27BF U+0600-06FF U+0750-077F U+08A0-08FF U+FB50-FDFF
  U+FE70-FEFF U+FFFD)
list(JOIN font_ranges "," font_ranges)
set(web_fonts ${CMAKE_BINARY_DIR}/web-fonts)
file(GLOB fonts RELATIVE ${HIJAIYAH_ASSET_DIR}/fonts CONFIGURE_DEPENDS ${HIJAIYAH_ASSET_DIR}/fonts/*.ttf)
set(font_files "")
foreach(font ${fonts})
  add_custom_command(OUTPUT ${web_fonts}/${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
    COMMAND ${HIJAIYAH_PYFTSUBSET} ${HIJAIYAH_ASSET_DIR}/fonts/${font} --unicodes=${font_ranges}
            --layout-features=* --output-file=${web_fonts}/${font}
    DEPENDS ${HIJAIYAH_ASSET_DIR}/fonts/${font}
    COMMENT "Cutting ${font} down to the app's writing" VERBATIM)
  list(APPEND font_files ${web_fonts}/${font})
endforeach()

# The files every screen needs from the first frame, in one package mounted
# at /assets; the clips stay out (BrowserClips fetches them when wanted), but
# their list goes in, so the folder is there and the page knows their names.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(packed ${web_fonts}@/assets/fonts ${HIJAIYAH_ASSET_DIR}/content@/assets/content)
set(clip_list ${CMAKE_BINARY_DIR}/clips/clips.txt)  # Clips.cmake writes it when there are clips
if(EXISTS ${clip_list})
  list(APPEND packed ${clip_list}@/assets/audio/clips.txt)
else()
  set(clip_list "")
endif()
add_custom_command(
  OUTPUT ${page}/hijaiyah-assets.data ${page}/hijaiyah-assets.js
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${page}/hijaiyah-assets.data
          --preload ${packed} --js-output=${page}/hijaiyah-assets.js --no-node
  DEPENDS ${content_files} ${clip_list} ${font_files}
  COMMENT "Packing the page's assets")

# The icon tool, built for node, draws the icons at build time as the app
# draws its own (the same code and font).
add_executable(hijaiyah-icon tools/icon/main.cpp)
target_link_libraries(hijaiyah-icon PRIVATE hijaiyah_app)
target_link_options(hijaiyah-icon PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  --pre-js ${CMAKE_SOURCE_DIR}/web/node-environment.js)
find_program(HIJAIYAH_NODE NAMES node nodejs REQUIRED)
set(icon_commands "")
set(icon_files "")
foreach(icon "192 icon-192.png" "512 icon-512.png" "--square 512 icon-maskable-512.png"
             "--square 180 apple-touch-icon.png" "32 favicon-32.png")
  separate_arguments(args UNIX_COMMAND "${icon}")
  list(POP_BACK args file)
  list(APPEND icon_files ${page}/icons/${file})
  list(APPEND icon_commands COMMAND ${CMAKE_COMMAND} -E env HIJAIYAH_ASSETS=${HIJAIYAH_ASSET_DIR}
       ${HIJAIYAH_NODE} $<TARGET_FILE:hijaiyah-icon> ${args} ${page}/icons/${file})
endforeach()
add_custom_command(OUTPUT ${icon_files} ${icon_commands}
  DEPENDS hijaiyah-icon COMMENT "Drawing the page's icons")

# The page's own files, the clips and the service worker, whose list and
# version follow the files it keeps offline.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/page -DPAGE=${page}
          -DCLIPS=${HIJAIYAH_CLIP_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/AssemblePage.cmake
  DEPENDS hijaiyah ${page}/hijaiyah-assets.data ${icon_files}
  COMMENT "Assembling the page in ${page}")
add_dependencies(web_page audio_clips)
