# The browser build's program: zibber.html (from shell.html), zibber.js, zibber.wasm and
# zibber.data (resources/ and the subset fonts), in build/web/ as `make web` builds it.
zibber_target_sources(web_sources "${CMAKE_CURRENT_SOURCE_DIR}/web")
add_executable(zibber ${web_sources})
target_link_libraries(zibber PRIVATE Zibber::zibber_game Zibber::engine Zibber::engine_sdl)
set_target_properties(zibber PROPERTIES SUFFIX ".html")

# The fonts of the page: the Latin face and the CJK faces subset to the characters of the
# localisation table, the texts the code writes and the printable ASCII range, so the download
# stays small.
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/game/*.cpp"
    "${PROJECT_SOURCE_DIR}/framework/*.cpp" "${PROJECT_SOURCE_DIR}/engine/*.cpp")
find_program(ZIBBER_PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_fonts "${CMAKE_CURRENT_BINARY_DIR}/fonts")
set(web_font_files "")
foreach(name latin ko ja zh-cn zh-tw)
    list(APPEND web_font_files "${web_fonts}/${name}.ttf")
endforeach()
add_custom_command(OUTPUT ${web_font_files}
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py"
            --table "${PROJECT_SOURCE_DIR}/resources/Tables/Localization.csv" --out "${web_fonts}"
            --sources "${PROJECT_SOURCE_DIR}/game" "${PROJECT_SOURCE_DIR}/framework" "${PROJECT_SOURCE_DIR}/engine"
            --pyftsubset "${ZIBBER_PYFTSUBSET}"
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py" "${PROJECT_SOURCE_DIR}/resources/Tables/Localization.csv"
            ${web_text_sources}
    COMMENT "Subsetting the page's fonts to the localisation table's characters"
    VERBATIM)
add_custom_target(zibber_web_fonts DEPENDS ${web_font_files})
add_dependencies(zibber zibber_web_fonts)

file(GLOB_RECURSE web_resources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/*")
set_property(TARGET zibber APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html" "${CMAKE_CURRENT_SOURCE_DIR}/web/page.js" ${web_resources}
    ${web_font_files})
set(web_library_functions "${CMAKE_CURRENT_BINARY_DIR}/library_functions.json")
file(WRITE "${web_library_functions}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(zibber PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1
    -sENVIRONMENT=web
    -sMINIFY_HTML=0 # Debian has no html-minifier
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    # Audio resume after the first gesture, and SDL's callbacks; read from a file, as the
    # names' dollar signs do not pass through make and the shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_functions}"
    # SHELL: keeps each flag with its value (CMake would merge the repeated --preload-file).
    "SHELL:--shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources"
    "SHELL:--preload-file ${web_fonts}@/fonts"
    "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file *.txt")
