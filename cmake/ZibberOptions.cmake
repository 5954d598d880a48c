# Compiler flags shared by every target of the project.
add_library(zibber_options INTERFACE)
add_library(Zibber::options ALIAS zibber_options)
target_compile_options(zibber_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(ZIBBER_WERROR)
    target_compile_options(zibber_options INTERFACE -Werror)
endif()
if(ZIBBER_WEB)
    # Exceptions stay on in the page as natively (Emscripten's default ignores them). Coroutines
    # come from libc++ 13's <experimental/coroutine> there, which clang 14 calls deprecated.
    target_compile_options(zibber_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
    target_link_options(zibber_options INTERFACE -fexceptions)
endif()
if(ZIBBER_SANITIZE AND ZIBBER_TSAN)
    message(FATAL_ERROR "ZIBBER_SANITIZE and ZIBBER_TSAN cannot be combined")
endif()
if(ZIBBER_SANITIZE)
    target_compile_options(zibber_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(zibber_options INTERFACE -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # clang 14 cannot emit the function-type check for coroutines ("Cannot represent a
        # difference across sections"); the check only matters for calls through casted pointers.
        target_compile_options(zibber_options INTERFACE -fno-sanitize=function)
    endif()
endif()
if(ZIBBER_TSAN)
    target_compile_options(zibber_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zibber_options INTERFACE -fsanitize=thread)
endif()
if(ZIBBER_BUILD_FUZZ)
    # Coverage for libFuzzer in every library; only the fuzz programs link its main.
    target_compile_options(zibber_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
