#!/usr/bin/env bash
# Formatting, clang-tidy and cppcheck over our own sources; any finding fails.
#   tools/lint.sh BUILD_DIR [WINDOWS_BUILD_DIR]
#   (configured build folders with compile_commands.json: the Linux one, and the x86_64 Windows
#   one that `make windows` makes, build-windows/x86_64 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: lint.sh BUILD_DIR [WINDOWS_BUILD_DIR]}
windows_build=${2:-build-windows/x86_64}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# The picture generator is not in the default build, so clang-tidy has no flags for it.
mapfile -t analysed < <(printf '%s\n' "${sources[@]}" | grep -E '^(src|tests)/.*\.cpp$' \
    | grep -vE '^(src/window/win32|tests/windows)/')
# The Win32 face and the Windows-side test programs are compiled by mingw-w64 only: clang-tidy
# reads them with that build's flags, as clang for the same target with g++'s C++ headers.
mapfile -t windows_analysed < <(printf '%s\n' "${sources[@]}" \
    | grep -E '^(src/window/win32|tests/windows)/.*\.cpp$')

# The web face's C++ is built by Emscripten alone: clang-tidy checks it below against the web
# build's flags (build-web, or WEB_BUILD_DIR), with Emscripten's target and system headers.
web_build=${WEB_BUILD_DIR:-build-web}
mapfile -t web_analysed < <(printf '%s\n' "${analysed[@]}" | grep '^src/window/web/' || true)
mapfile -t analysed < <(printf '%s\n' "${analysed[@]}" | grep -v '^src/window/web/')

# clang-tidy on the files given after `--`, the largest first and as many at a time as there are
# processors, with the flags of the build folder named and any extra arguments before `--`; what
# it finds goes to LOG and fails.
#   tidy BUILD_DIR LOG [EXTRA_ARG...] -- FILE...
tidy() {
    local build_dir=$1 log=$2
    shift 2
    local extra=()
    while [ "$1" != "--" ]; do
        extra+=("--extra-arg=$1")
        shift
    done
    shift
    stat -c '%s %n' "$@" | sort -rn | cut -d ' ' -f 2 \
        | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p "$build_dir" --quiet "${extra[@]}" 2>&1 \
        | { grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' || true; } \
        | tee "$log"
    [ ! -s "$log" ]
}

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '\.cpp$')
echo "cppcheck: ${#units[@]} files with their headers"
cppcheck --quiet --error-exitcode=1 --language=c++ --std=c++20 --library=qt --inline-suppr \
    --enable=warning,style,performance,portability \
    --library=windows \
    -I src/listing -I src/window/design -I src/window/qt -I tests/support -I tools "${units[@]}"

# The three builds' files side by side: one build's last files would leave processors idle.
echo "clang-tidy: ${#analysed[@]} files; Windows: ${#windows_analysed[@]}; WebAssembly: ${#web_analysed[@]}"
for folder in "$windows_build" "$web_build"; do
    [ -f "$folder/compile_commands.json" ] || {
        echo "no $folder/compile_commands.json: run make windows and make web first" >&2
        exit 1
    }
done
cxx_headers=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-win32/include/c++ | tail -n 1)
sysroot=$(NODE_PATH=/usr/share/nodejs em-config CACHE)/sysroot
groups=()
tidy "$build" "$build/clang-tidy.log" -- "${analysed[@]}" &
groups+=($!)
tidy "$windows_build" "$build/clang-tidy-windows.log" --target=x86_64-w64-mingw32 \
    "-isystem$cxx_headers" "-isystem$cxx_headers/x86_64-w64-mingw32" \
    "-isystem$cxx_headers/backward" -- "${windows_analysed[@]}" &
groups+=($!)
tidy "$web_build" "$web_build/clang-tidy.log" --target=wasm32-unknown-emscripten \
    --sysroot="$sysroot" -D__EMSCRIPTEN__ -Xclang -iwithsysroot/include/compat \
    -- "${web_analysed[@]}" &
groups+=($!)
found=0
for group in "${groups[@]}"; do
    wait "$group" || found=1
done
[ "$found" -eq 0 ]
echo "lint: clean"
