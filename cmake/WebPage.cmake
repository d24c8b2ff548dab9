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
  -sDYNAMIC_EXECUTION=0 -lGL
  # What SDL's audio calls in JavaScript (emscripten's own SDL port adds these);
  # from a file, since their names begin with $.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-functions.json)
add_dependencies(hijaiyah assets audio_clips)

# The files every screen needs from the first frame, in one package mounted
# at /assets; the clips stay out (BrowserClips fetches them when wanted), but
# their list goes in, so the folder is there and the page knows their names.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(packed ${HIJAIYAH_ASSET_DIR}/fonts@/assets/fonts ${HIJAIYAH_ASSET_DIR}/content@/assets/content)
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
  DEPENDS ${content_files} ${clip_list} ${HIJAIYAH_ASSET_DIR}/fonts/arabic.ttf
          ${HIJAIYAH_ASSET_DIR}/fonts/latin.ttf ${HIJAIYAH_ASSET_DIR}/fonts/latin-bold.ttf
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
