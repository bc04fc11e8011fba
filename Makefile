# Everyday commands. CMake builds and CTest runs the tests, each folder from a preset in
# CMakePresets.json; these install what each needs first (tools/install-deps.sh, a package set
# for each) and do the steps around the builds. docs/developing.md says more.
#   make run / check / test      start the Qt program / the quick loop / everything, then
#                                `retried:` with every retry a third-party fault forced
#   make deps                    install what every command here needs, and build nothing
#   make windows / web           the Windows programs (64- and 32-bit) / the web page
#   make release / check-release every file a release publishes, into dist/ / built again in a
#                                fresh clone and compared byte for byte
#   make lint / format / fuzz / bench / package / pictures / check-docs / clean

# The machine's processors, for every build and test run; ctest gets several slots for each,
# as most tests wait on a display, Wine or a browser (PROCESSORS in cmake/testing.cmake).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SLOTS_PER_PROCESSOR = 3
export CMAKE_BUILD_PARALLEL_LEVEL = $(JOBS)
FUZZ_SECONDS ?= 60
DEPS = tools/install-deps.sh
# Emscripten's tools run on Node, which must see Debian's packaged modules (acorn and others).
export NODE_PATH = /usr/share/nodejs
# make test signs its release with throwaway keys that tools/make-test-keys.sh makes anew in
# build-keys/; they never sign anything published.
TEST_KEYS = $(CURDIR)/build-keys

.PHONY: all build run check check-docs deps test test-keys npm lint format fuzz bench bench-web \
	package pictures clean windows web release check-release

all: build

deps:
	@$(DEPS) test windows web test-web release fuzz bench pictures

build:
	@$(DEPS) check
	cmake --workflow --preset linux

# A folder with no build yet is configured without the tests, so that running the program
# needs none of their packages; one that has them keeps them. The folder's own choice is given
# again, or the preset's ON would turn the tests on at the second run.
run_tests = $(or $(shell sed -n 's/^BUILD_TESTING:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null),OFF)
run:
	@$(DEPS) run
	cmake --preset linux -DBUILD_TESTING=$(run_tests)
	cmake --build --preset linux --target chess-binary-sum
	build/src/window/qt/chess-binary-sum

check: build
	ctest --preset check -j $(JOBS)

check-docs:
	tools/check-docs.py

windows:
	@$(DEPS) windows
	cmake --workflow --preset windows-x64
	cmake --workflow --preset windows-x86

web:
	@$(DEPS) web
	cmake --workflow --preset web
	@echo "The site is in build-web/site: open build-web/site/index.html"

# The page's browser tests drive their browsers with modules pinned in lock files.
npm:
	cd tests/web && npm ci --no-audit --no-fund
	cd tests/browser-minimum && npm ci --no-audit --no-fund

# Signed with SIGNING_CERT, SIGNING_KEY, SIGNING_KEY_PASSWORD_FILE and GPG_KEY when given
# (docs/releasing.md).
release:
	@$(DEPS) release windows web
	tools/release.sh dist

check-release: release
	tools/check-release.sh

test-keys:
	@$(DEPS) release
	tools/make-test-keys.sh $(TEST_KEYS)

# Everything: the release signed with the test keys, the tests built into its own folders so
# that what is tested is what it holds, then every test of every folder in one ctest run
# (the test preset), which schedules them as their declarations allow.
test: export SIGNING_CERT = $(TEST_KEYS)/authenticode/chain.pem
test: export SIGNING_KEY = $(TEST_KEYS)/authenticode/leaf-encrypted.key
test: export SIGNING_KEY_PASSWORD_FILE = $(TEST_KEYS)/authenticode/password.txt
test: export GNUPGHOME = $(TEST_KEYS)/gnupg
test: export GPG_KEY = $(shell cat $(TEST_KEYS)/gpg-fingerprint.txt 2>/dev/null)
test: test-keys
	@$(DEPS) test windows web test-web release
	@$(MAKE) --no-print-directory npm
	tools/release.sh dist
	for preset in test sanitize release-windows-x64 release-windows-x86 release-web; do \
		cmake --workflow --preset $$preset || exit 1; done
	@tools/run-suite.sh $(JOBS) $(SLOTS_PER_PROCESSOR)

lint: build windows web
	@$(DEPS) lint
	WEB_BUILD_DIR=build-web tools/lint.sh build build-windows/x86_64

format:
	@$(DEPS) lint
	clang-format -i $$(git ls-files '*.cpp' '*.h')

package: build
	cpack -G DEB -B build/deb --config build/CPackConfig.cmake

pictures:
	@$(DEPS) pictures
	cmake --workflow --preset pictures
	build-tools/tools/draw-resources resources
	tools/windows-icon.sh resources

# New inputs go to build-fuzz/corpus; the committed seeds in tests/fuzz/corpus stay as they are.
fuzz:
	@$(DEPS) fuzz
	cmake --workflow --preset fuzz
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/fuzz_listing -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
		-print_final_stats=1 build-fuzz/corpus tests/fuzz/corpus

# The page's figures first (bench-web), then the Qt program's against Qt's own floor, then the
# Windows program's under Wine against an empty Win32 window.
bench: windows bench-web
	@$(DEPS) bench
	cmake --workflow --preset bench
	cmake --workflow --preset windows-bench
	build-bench/bench/startup_bench
	build-bench/bench/windows_bench build-windows/x86_64/chess-binary-sum.exe \
		build-windows/i686/chess-binary-sum.exe build-windows/x86_64/bench/win32/floor_window.exe \
		build-windows/x86_64/bench/win32/click_probe.exe

bench-web: web npm
	@$(DEPS) test-web
	cmake --build --preset web --target bench-floor
	WEB_DIR=build-web node bench/web/bench.mjs

clean:
	rm -rf build build-sanitize build-fuzz build-bench build-windows build-web build-tools \
		build-release build-release-check build-wineprefix build-keys dist
