#!/usr/bin/env bash
# Formatting, clang-tidy and cppcheck over our own sources; any finding fails.
#   tools/lint.sh BUILD_DIR    (a configured build folder with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: lint.sh BUILD_DIR}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# The picture generator is not in the default build, so clang-tidy has no flags for it.
mapfile -t analysed < <(printf '%s\n' "${sources[@]}" | grep -E '^(src|tests)/.*\.cpp$')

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
echo "lint: clean"
