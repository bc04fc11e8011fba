# Windows programs built on Linux with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# Named with the Debian package that brings it: `make windows` installs it, a preset does not.
find_program(chess_mingw_compiler i686-w64-mingw32-g++ NO_CACHE)
if(NOT chess_mingw_compiler)
    message(FATAL_ERROR "i686-w64-mingw32-g++ is missing: install the package g++-mingw-w64-i686 "
        "(tools/install-deps.sh windows)")
endif()
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Programs built here run on machines that have no MinGW runtime: link it into each of them.
# The PE header's time stamp is left at zero, so that a program rebuilt later is the same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# The tests run the 32-bit programs under Wine, in a prefix of the build folder's own: `wine`
# runs them in 32-bit Wine, which a 64-bit prefix holds beside 64-bit Wine (WoW64).
find_program(CHESS_WINE wine)
if(CHESS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEDEBUG=-all "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" ${CHESS_WINE})
endif()
