# The game as a web page (included by app/CMakeLists.txt in an emscripten build): the same
# program, its assets and fonts packed into one .data file, and the page's own files,
# all in QUILLFEN_WEB_DIST.
set(QUILLFEN_WEB_DIST ${CMAKE_BINARY_DIR}/dist CACHE PATH "Where the page is written")
set(QUILLFEN_FONTS_ROOT /usr/share/fonts CACHE PATH "Where the font packages put their files")

list(FILTER APP_SOURCES EXCLUDE REGEX "/SimulatePlot\\.cpp$")
add_executable(quillfen ${APP_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/web/NoPlot.cpp)
target_link_libraries(quillfen PRIVATE quillfen_game CLI11::CLI11)
target_compile_definitions(quillfen PRIVATE QUILLFEN_VERSION="${PROJECT_VERSION}" QUILLFEN_APP_ID="${QUILLFEN_APP_ID}")
set_target_properties(quillfen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLFEN_WEB_DIST} SUFFIX ".js")

# The fonts the game draws with, at the paths where Debian's packages install them
# (FontLocator::PackagedGameFaces finds them there without fontconfig).
set(web_fonts truetype/comfortaa/Comfortaa-Regular.ttf truetype/comfortaa/Comfortaa-Bold.ttf
              truetype/dejavu/DejaVuSans.ttf truetype/dejavu/DejaVuSans-Bold.ttf)
# (SHELL: keeps each option with its value: the same option repeated is not folded.)
set(web_packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *README.md")
foreach(font IN LISTS web_fonts)
  list(APPEND web_packed "SHELL:--preload-file ${QUILLFEN_FONTS_ROOT}/${font}@/usr/share/fonts/${font}")
endforeach()

# The translations, where the game looks beside its assets' folder (/locale).
list(APPEND web_packed "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@/locale")
add_dependencies(quillfen quillfen_translations)

file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(platform_js ${CMAKE_SOURCE_DIR}/engine/platform/web/platform.js)
target_link_options(quillfen PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_fflush
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV,addRunDependency,removeRunDependency
  # SDL2's audio and callbacks call these helpers of emscripten's (as its own port links them).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json
  -sMINIFY_HTML=0 --pre-js ${platform_js} ${web_packed})
set_property(TARGET quillfen APPEND PROPERTY LINK_DEPENDS ${platform_js} ${web_assets})

# The page's own files; the service worker's copy is named after what it holds.
set(web_page_files index.html page.js manifest.webmanifest)
foreach(file IN LISTS web_page_files)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${QUILLFEN_WEB_DIST}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/dist/quillfen.svg ${QUILLFEN_WEB_DIST}/icon.svg COPYONLY)
add_custom_command(TARGET quillfen POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIST=${QUILLFEN_WEB_DIST} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/WriteServiceWorker.cmake
  VERBATIM)
