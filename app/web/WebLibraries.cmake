# The libraries of the web build, as scripts/web/build-libs.sh installs them under
# CMAKE_PREFIX_PATH: SDL2 and its companions as static WebAssembly libraries, and the
# header-only ones from the Debian packages the desktop build uses.
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG with its built-in stb_image, but its package file asks for libpng
# whenever PNG is on: it is told that libpng is not needed.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_path(QUILLFEN_WEB_HEADERS nlohmann/json.hpp REQUIRED)
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${QUILLFEN_WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${QUILLFEN_WEB_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${QUILLFEN_WEB_HEADERS})
# Exceptions as the desktop build has them; tail calls for the coroutines' symmetric
# transfer (a task resuming the one that awaits it), which clang lowers to a tail call.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
