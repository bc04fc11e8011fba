# Windows programs built on Linux with Debian's mingw-w64 (x86_64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# Named with the Debian package that brings it: `make windows` installs it, a preset does not.
find_program(chess_mingw_compiler x86_64-w64-mingw32-g++ NO_CACHE)
if(NOT chess_mingw_compiler)
    message(FATAL_ERROR "x86_64-w64-mingw32-g++ is missing: install the package g++-mingw-w64-x86-64 "
        "(tools/install-deps.sh windows)")
endif()
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Programs built here run on machines that have no MinGW runtime: link it into each of them.
# The PE header's time stamp is left at zero, so that a program rebuilt later is the same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# The tests run the 64-bit programs under Wine's 64-bit loader, in a prefix of the build
# folder's own. Not through `wine`: where 32-bit Wine is there too, it starts the 32-bit loader
# first, which hands a 64-bit program on. Debian keeps the 64-bit loader out of PATH.
# CHESS_WINE names, as in the 32-bit build, the loader that runs this build's programs.
find_program(CHESS_WINE64 wine64 PATHS /usr/lib/wine)
if(CHESS_WINE64)
    set(CHESS_WINE "${CHESS_WINE64}")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEDEBUG=-all "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" ${CHESS_WINE})
endif()
