# The web page built with Debian's Emscripten, whose own toolchain file this includes; a missing
# one is named with the package that brings it (`make web` installs it, a preset does not).
set(chess_emscripten_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS "${chess_emscripten_toolchain}")
    message(FATAL_ERROR "Emscripten is missing: install the package emscripten "
        "(tools/install-deps.sh web)")
endif()
include("${chess_emscripten_toolchain}")
