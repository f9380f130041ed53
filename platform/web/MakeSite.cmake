# Lays out the browser game's site beside pomelo.js and pomelo.wasm: the page, the manifest,
# assets/ with our SVG images, icons/ drawn from our icon, and sw.js, which caches exactly the
# files laid out here, each checked against its hash, under a name made from their contents.
#
#     cmake -DSOURCE_DIR=... -DASSET_DIR=... -DSITE_DIR=... -DRSVG_CONVERT=... -P MakeSite.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR ASSET_DIR SITE_DIR RSVG_CONVERT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "MakeSite.cmake needs -D${var}=...")
    endif()
endforeach()

file(COPY ${SOURCE_DIR}/index.html ${SOURCE_DIR}/manifest.webmanifest DESTINATION ${SITE_DIR})
file(REMOVE_RECURSE ${SITE_DIR}/assets)
# The icon's SVG is the desktop window's; the site has it in icons/.
file(COPY ${ASSET_DIR}/ DESTINATION ${SITE_DIR}/assets FILES_MATCHING PATTERN "*.svg"
     PATTERN icon EXCLUDE)

file(MAKE_DIRECTORY ${SITE_DIR}/icons)
file(COPY_FILE ${ASSET_DIR}/icon/pomelo.svg ${SITE_DIR}/icons/pomelo.svg ONLY_IF_DIFFERENT)
foreach(size 180 192 512)
    execute_process(
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                --output=${SITE_DIR}/icons/pomelo-${size}.png ${ASSET_DIR}/icon/pomelo.svg
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "rsvg-convert could not draw the ${size} px icon")
    endif()
endforeach()

# Every file of the site but the worker itself, by its URL relative to the site, with the
# site's root ("./") standing for index.html, each with its SHA-256: the worker keeps a build only
# when every file it fetched is the one listed here. The icons are the browser's, not the
# page's: it asks for each itself, when it wants it (the tab's as the page loads, the others as
# it installs the game), so the worker fetches each when it is asked for, never beside the
# browser. The same for the game's build with the page query's test and demo hooks, which a
# page loads only when its query asks for one: a player's first visit never downloads it. Their
# hashes still name the build.
file(GLOB later RELATIVE ${SITE_DIR} ${SITE_DIR}/icons/*)
list(APPEND later pomelo-hooks.js pomelo-hooks.wasm)
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listed "")
set(listed_later "")
set(contents "")
foreach(file IN LISTS files)
    file(SHA256 ${SITE_DIR}/${file} hash)
    string(APPEND contents "${file} ${hash}\n")
    if(file STREQUAL "index.html")
        string(PREPEND listed "\n  './': '${hash}',")
    elseif(file IN_LIST later)
        string(APPEND listed_later "\n  '${file}': '${hash}',")
    else()
        string(APPEND listed "\n  '${file}': '${hash}',")
    endif()
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 POMELO_SITE_VERSION)
set(POMELO_SITE_FILES "${listed}\n")
set(POMELO_SITE_LATER "${listed_later}\n")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
