# The outside libraries of the browser build, as the targets the native build names, so that a
# subsystem's LINKS read the same in both builds. The static WebAssembly libraries come from
# scripts/build-web-deps.sh, whose prefix ZIBBER_WEB_PREFIX names; header-only ones from Debian.
set(ZIBBER_WEB_PREFIX "$ENV{HOME}/.cache/zibber-web/prefix" CACHE PATH
    "Prefix of the web build's libraries (scripts/build-web-deps.sh)")
if(NOT EXISTS "${ZIBBER_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No web libraries in ${ZIBBER_WEB_PREFIX}: run scripts/build-web-deps.sh (make web does)")
endif()

function(zibber_web_library target file)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ZIBBER_WEB_PREFIX}/lib/${file}")
    target_include_directories(${target} INTERFACE ${ARGN})
endfunction()

# nlohmann-json is header-only: its Debian headers, reached through a folder of their own so that
# no other system header comes before Emscripten's.
set(ZIBBER_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${ZIBBER_WEB_HEADERS}")
if(NOT EXISTS "${ZIBBER_WEB_HEADERS}/nlohmann")
    file(CREATE_LINK /usr/include/nlohmann "${ZIBBER_WEB_HEADERS}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ZIBBER_WEB_HEADERS}")

# The page has one thread; std::mutex and the like compile to nothing there.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

zibber_web_library(SQLite::SQLite3 libsqlite3.a "${ZIBBER_WEB_PREFIX}/include")
zibber_web_library(PkgConfig::SODIUM libsodium.a "${ZIBBER_WEB_PREFIX}/include")
zibber_web_library(Freetype::Freetype libfreetype.a "${ZIBBER_WEB_PREFIX}/include/freetype2")
zibber_web_library(SDL2::SDL2 libSDL2.a "${ZIBBER_WEB_PREFIX}/include/SDL2")
zibber_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${ZIBBER_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE Freetype::Freetype SDL2::SDL2)
zibber_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${ZIBBER_WEB_PREFIX}/include/SDL2")
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)

# stb_image, the picture decoder Emscripten builds into its own sysroot (libstb_image): -sSTB_IMAGE
# links it, its header lies in Emscripten's third_party folder (nothing else there is a header).
add_library(Emscripten::stb_image INTERFACE IMPORTED GLOBAL)
target_include_directories(Emscripten::stb_image SYSTEM INTERFACE "${EMSCRIPTEN_ROOT_PATH}/third_party")
target_link_options(Emscripten::stb_image INTERFACE "-sSTB_IMAGE=1")
