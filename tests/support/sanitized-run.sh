#!/usr/bin/env bash
# Runs one test of the sanitized build, COMMAND [ARG...], and every program it starts, with what
# the sanitizers' runtime must be told beyond the settings chess_add_test gives.
#
# GCC 12's runtime (libasan 12.2) records each block of dynamic TLS that __tls_get_addr hands
# out, for LeakSanitizer to scan. A block that begins 16 bytes past a page it takes for one with
# the header glibc dropped in 2.25, and reads the block's place and size from the two words
# before it, which are the allocator's own header of the block. At the exit LeakSanitizer's
# tracer then scans that range and dies ("Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error") before it has looked for any leak, whenever a block of a thread
# still running landed there: google/sanitizers#1322, mended in LLVM 17, whose runtime asks its
# allocator instead. Without the interception no range is recorded, and a leak is still found:
# the blocks are heap chunks that LeakSanitizer reaches, or takes for roots as it does all that
# __tls_get_addr allocates, so what a thread keeps in them is not taken for a leak
# (tests/sanitizers/tst_dynamictls.cpp).
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
exec "$@"
