# cmake -DSOURCE=web/page -DPAGE=build/web -DCLIPS=DIR -P AssemblePage.cmake
# Puts the page's own files and the spoken clips beside the program in PAGE and
# writes the service worker, whose cache names are hashes of what it keeps: a
# build that changes nothing leaves it as it was, one that changes a file makes
# browsers take the new page on their next visit.

cmake_minimum_required(VERSION 3.25)

foreach(file index.html app.js manifest.webmanifest)
  file(COPY_FILE ${SOURCE}/${file} ${PAGE}/${file} ONLY_IF_DIFFERENT)
endforeach()

# The clips, and no clip that the build no longer makes.
file(MAKE_DIRECTORY ${PAGE}/assets/audio)
file(GLOB clips RELATIVE ${CLIPS} ${CLIPS}/*.wav)
file(GLOB shipped RELATIVE ${PAGE}/assets/audio ${PAGE}/assets/audio/*.wav)
foreach(clip ${shipped})
  if(NOT clip IN_LIST clips)
    file(REMOVE ${PAGE}/assets/audio/${clip})
  endif()
endforeach()
list(SORT clips)
set(clip_hashes "")
foreach(clip ${clips})
  file(COPY_FILE ${CLIPS}/${clip} ${PAGE}/assets/audio/${clip} ONLY_IF_DIFFERENT)
  file(SHA256 ${CLIPS}/${clip} hash)
  string(APPEND clip_hashes "${clip} ${hash}\n")
endforeach()
string(SHA256 CLIP_VERSION "${clip_hashes}")
string(SUBSTRING ${CLIP_VERSION} 0 16 CLIP_VERSION)

# What the first visit stores for offline starts: everything but the clips,
# which are stored as they are fetched.
set(kept index.html app.js manifest.webmanifest hijaiyah.js hijaiyah.wasm hijaiyah-assets.js
    hijaiyah-assets.data)
file(GLOB icons RELATIVE ${PAGE} ${PAGE}/icons/*.png)
list(SORT icons)
list(APPEND kept ${icons})
set(hashes "")
foreach(file ${kept})
  if(NOT EXISTS ${PAGE}/${file})
    message(FATAL_ERROR "The page has no ${file}")
  endif()
  file(SHA256 ${PAGE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
list(TRANSFORM kept PREPEND "\"./")
list(TRANSFORM kept APPEND "\"")
list(JOIN kept ",\n  " PRECACHE)
configure_file(${SOURCE}/sw.js ${PAGE}/sw.js @ONLY)
