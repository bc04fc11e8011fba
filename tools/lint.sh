#!/usr/bin/env bash
# Formatting, clang-tidy and cppcheck over our own sources; any finding fails.
#   tools/lint.sh BUILD_DIR    (a configured build folder with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: lint.sh BUILD_DIR}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# The picture generator is not in the default build, so clang-tidy has no flags for it.
mapfile -t analysed < <(printf '%s\n' "${sources[@]}" | grep -E '^(src|tests)/.*\.cpp$')

# The web face's C++ is built by Emscripten alone: clang-tidy checks it below against the web
# build's flags, with Emscripten's target and system headers.
web_build=${WEB_BUILD_DIR:-build-web}
mapfile -t web_analysed < <(printf '%s\n' "${analysed[@]}" | grep '^src/window/web/' || true)
mapfile -t analysed < <(printf '%s\n' "${analysed[@]}" | grep -v '^src/window/web/')

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '\.cpp$')
echo "cppcheck: ${#units[@]} files with their headers"
cppcheck --quiet --error-exitcode=1 --language=c++ --std=c++20 --library=qt --inline-suppr \
    --enable=warning,style,performance,portability \
    -I src/listing -I src/window/design -I src/window/qt -I tests/support -I tools "${units[@]}"

echo "clang-tidy: ${#analysed[@]} files"
printf '%s\n' "${analysed[@]}" \
    | xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p "$build" --quiet 2>&1 \
    | { grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' || true; } \
    | tee "$build/clang-tidy.log"
[ ! -s "$build/clang-tidy.log" ]

if [ -f "$web_build/compile_commands.json" ]; then
    echo "clang-tidy for WebAssembly: ${#web_analysed[@]} files"
    sysroot=$(NODE_PATH=/usr/share/nodejs em-config CACHE)/sysroot
    clang-tidy -p "$web_build" --quiet --extra-arg=--target=wasm32-unknown-emscripten \
        --extra-arg=--sysroot="$sysroot" --extra-arg=-D__EMSCRIPTEN__ \
        --extra-arg=-Xclang --extra-arg=-iwithsysroot/include/compat "${web_analysed[@]}" 2>&1 \
        | { grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' || true; } \
        | tee "$web_build/clang-tidy.log"
    [ ! -s "$web_build/clang-tidy.log" ]
else
    echo "clang-tidy for WebAssembly: not run, no web build in $web_build (make web)"
fi
echo "lint: clean"
