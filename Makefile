# Everyday commands. CMake does the building, each folder from a preset in CMakePresets.json;
# these add the set-up around it. Each installs
# what it needs (tools/install-deps.sh, one package set for each) and what it rests on.
#   make run      build and start the Qt program
#   make check    the quick loop: build, then the core's cases, the window's offscreen tests and
#                 the documents' check, and say how long it took
#   make test     everything: build, the Windows programs, the web page and the release; every
#                 test of the Linux build, again under the sanitizers, of both Windows builds and
#                 of the page in three browsers; Orca reading the page in Firefox; the release
#                 built again and compared; lint
#   make check-docs  the documents' check alone: paths, make targets, test labels, release files,
#                 packages, links
#   make lint     clang-format, cppcheck and clang-tidy (after the Linux, Windows and web builds)
#   make lint-sources  the same on the builds already made
#   make format   clang-format over every source
#   make fuzz     fuzz the reader and the listing for FUZZ_SECONDS (clang and libFuzzer)
#   make bench    start-up, memory, size and click figures against Qt's own floor, the Windows
#                 program's under Wine against an empty Win32 window, and the page's (bench-web)
#   make package  a Debian package in build/deb
#   make windows  the Windows program, 64- and 32-bit, in build-windows/, and Wine for both
#   make web      the web page in build-web/site: the core in WebAssembly, the page from the design
#   make test-web  the core's cases under Node, the page in Chromium, Firefox and WebKit, and
#                 offline in Chromium; the page against the oldest browsers it promises
#   make bench-web  the page's size, first paint, readiness and click figures
#   make release  every file a release publishes, built from scratch into dist/ with SHA256SUMS;
#               signed when given SIGNING_CERT, SIGNING_KEY, SIGNING_KEY_PASSWORD_FILE and
#               GPG_KEY (docs/signing.md)
#   make check-release  the release built again in a fresh clone and compared byte for byte
#   make pictures  the chess diagram and the icons drawn into resources/ again
#   make deps     install what every command above needs, and build nothing
#   make clean    remove every build folder and dist/

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
BENCH_DIR ?= build-bench
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
FUZZ_DIR ?= build-fuzz
WINEPREFIX_DIR ?= build-wineprefix
DIST_DIR ?= dist
# make test signs its release, and the clone check-release builds, with throwaway keys that
# tools/make-test-keys.sh makes anew here; they never sign anything published.
TEST_KEYS = $(abspath build-keys)
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Most tests wait on a display, Wine or a browser, not on the processor, so more run at once
# than there are cores; tests that share a Wine prefix or a keyring say so and take turns.
TEST_JOBS ?= 4
CTEST = ctest -j $(TEST_JOBS) --output-on-failure --test-dir
# Emscripten's tools run on Node, which must see Debian's packaged modules (acorn and others).
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps build build-sanitize run check check-docs test test-suites test-keys lint fuzz \
	suite-windows-x64 suite-windows-x86 suite-orca wineprefix lint-beside lint-sources \
	bench bench-web package pictures format clean windows web test-web release check-release

all: build

deps:
	@tools/install-deps.sh test windows web test-web release fuzz bench pictures

# With the tests: configuring them looks for every tool they use.
build:
	@tools/install-deps.sh check
	cmake --preset linux -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize:
	@tools/install-deps.sh check
	cmake --preset sanitize -B $(SANITIZE_DIR)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# Only the program: a folder that has no build yet is configured without the tests, so that
# running the program needs none of their packages; one that has them keeps them.
run:
	@tools/install-deps.sh run
	cmake --preset linux -B $(BUILD_DIR) $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
	cmake --build $(BUILD_DIR) --target chess-binary-sum -j $(JOBS)
	$(BUILD_DIR)/src/window/qt/chess-binary-sum

# The quick loop: no sanitizers, displays, Wine, browsers or release. The time includes the build.
check:
	@start=$$(date +%s); \
	$(MAKE) --no-print-directory build && \
	ctest --test-dir $(BUILD_DIR) -L '^(core|widgets|docs|setup)$$' -j $(JOBS) --output-on-failure; \
	status=$$?; echo "make check: $$(( $$(date +%s) - start )) s"; exit $$status

check-docs:
	tools/check-docs.py

# The Windows program for both machines, cross-built and linked statically: one file each,
# $(WINDOWS_DIR)/x86_64/chess-binary-sum.exe and $(WINDOWS_DIR)/i686/chess-binary-sum.exe.
# WINDOWS_TARGETS builds only those targets (the release asks for the program and its
# installer package); by default everything, the tests included.
WINDOWS_TARGETS ?=
windows:
	@tools/install-deps.sh windows
	for build in windows-x64:x86_64 windows-x86:i686; do \
		cmake --preset $${build%:*} -B $(WINDOWS_DIR)/$${build#*:} && \
		cmake --build $(WINDOWS_DIR)/$${build#*:} -j $(JOBS) \
			$(if $(WINDOWS_TARGETS),--target $(WINDOWS_TARGETS)) || exit 1; \
	done

web:
	@tools/install-deps.sh web
	$(EMSCRIPTEN_ENV) cmake --preset web -B $(WEB_DIR)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The site is in $(WEB_DIR)/site: open $(WEB_DIR)/site/index.html"

# Everything: the builds and the release, then every suite (test-suites), with the release's
# check beside their first step and lint beside all of them at the lowest priority, on the
# processor time they leave. The Windows programs and the page tested are the release's own:
# their tests are built into the release's folders rather than the programs built twice.
test: WINDOWS_DIR = build-release/windows
test: WEB_DIR = build-release/web
test: test-keys build build-sanitize release windows web
	@tools/install-deps.sh test
	cmake -S . -B $(BUILD_DIR) -DCHESS_WINDOWS_PROGRAM=$(abspath $(WINDOWS_DIR))/x86_64/chess-binary-sum.exe \
		-DCHESS_WINDOWS_PROGRAM_32=$(abspath $(WINDOWS_DIR))/i686/chess-binary-sum.exe \
		-DCHESS_RELEASE_DIR=$(abspath $(DIST_DIR)) -DCHESS_RELEASE_KEYS=$(TEST_KEYS)
	$(MAKE) --no-print-directory -j 2 test-suites lint-beside WINDOWS_DIR=$(WINDOWS_DIR) \
		WEB_DIR=$(WEB_DIR) FIRST_BESIDE=check-release

# The suites in turn, on builds already made; side by side where they leave the processors idle,
# each one's output whole when it ends: the page's suite, the Wine prefix every build folder's
# tests copy (Wine takes half a minute of both cores to make one) and FIRST_BESIDE; each Linux
# build folder's tests (the release's read check-release's logs); both Windows builds' tests and
# Orca reading the page.
test-suites: export CHESS_MADE_WINEPREFIX = $(abspath $(WINEPREFIX_DIR))
test-suites:
	@tools/install-deps.sh test
	$(MAKE) --no-print-directory -j 3 --output-sync=target --assume-old=release \
		test-web wineprefix $(FIRST_BESIDE)
	$(CTEST) $(BUILD_DIR)
	$(CTEST) $(SANITIZE_DIR)
	$(MAKE) --no-print-directory -j 3 --output-sync=target \
		suite-windows-x64 suite-windows-x86 suite-orca

wineprefix:
	env -u CHESS_MADE_WINEPREFIX tests/windows/wineprefix.sh make $(abspath $(WINEPREFIX_DIR))

lint-beside:
	@nice -n 19 $(MAKE) --no-print-directory lint-sources >$(BUILD_DIR)/lint.log 2>&1; \
		status=$$?; cat $(BUILD_DIR)/lint.log; exit $$status

suite-windows-x64:
	$(CTEST) $(WINDOWS_DIR)/x86_64
suite-windows-x86:
	$(CTEST) $(WINDOWS_DIR)/i686
suite-orca:
	python3 tests/screenreader/orca-speaks.py firefox $(WEB_DIR)/site

test: export SIGNING_CERT = $(TEST_KEYS)/authenticode/chain.pem
test: export SIGNING_KEY = $(TEST_KEYS)/authenticode/leaf-encrypted.key
test: export SIGNING_KEY_PASSWORD_FILE = $(TEST_KEYS)/authenticode/password.txt
test: export GNUPGHOME = $(TEST_KEYS)/gnupg
test: export GPG_KEY = $(shell cat $(TEST_KEYS)/gpg-fingerprint.txt 2>/dev/null)

test-keys:
	@tools/install-deps.sh release
	tools/make-test-keys.sh $(TEST_KEYS)

# The page's suite runs in every engine in turn; ENGINES=chromium,firefox,webkit picks some.
test-web: web
	@tools/install-deps.sh test-web
	$(CTEST) $(WEB_DIR)
	cd tests/browser-minimum && npm ci
	SITE=$(CURDIR)/$(WEB_DIR)/site node --test tests/browser-minimum/minimum.test.mjs
	cd tests/web && npm ci
	SITE=$(CURDIR)/$(WEB_DIR)/site node --test tests/web/page.test.mjs tests/web/offline.test.mjs

lint: build windows web
	@tools/install-deps.sh lint
	$(MAKE) --no-print-directory lint-sources

# Lint alone, on builds already made.
lint-sources:
	WEB_BUILD_DIR=$(WEB_DIR) tools/lint.sh $(BUILD_DIR) $(WINDOWS_DIR)/x86_64

package: build
	cpack -G DEB -B $(BUILD_DIR)/deb --config $(BUILD_DIR)/CPackConfig.cmake

# Every file a release publishes, the same bytes from any clean checkout of the same commit:
# built from scratch in build-release/, moved into $(DIST_DIR) once all are there and summed.
release:
	@tools/install-deps.sh release
	MAKE=$(MAKE) tools/release.sh $(DIST_DIR)

# The release built again in a fresh clone of this commit at another path and compared with
# dist/; with uncommitted changes here, dist/ is not the commit's, so two clones are compared.
check-release: release
	tools/check-release.sh

# Draws the chess diagram and the icons into resources/ again.
pictures:
	@tools/install-deps.sh pictures
	cmake -S . -B build-tools -DCHESS_BUILD_TOOLS=ON
	cmake --build build-tools --target draw-resources -j $(JOBS)
	build-tools/tools/draw-resources resources
	tools/windows-icon.sh resources

# New inputs go to $(FUZZ_DIR)/corpus; the committed seeds in tests/fuzz/corpus stay as they are.
fuzz:
	@tools/install-deps.sh fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target fuzz_listing -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/tests/fuzz/fuzz_listing -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
		-print_final_stats=1 $(FUZZ_DIR)/corpus tests/fuzz/corpus

# Built as `make run` builds the program, in a folder of its own; then the Windows program as
# `make windows` builds it, with its floor window and click probe beside it, run under Wine;
# then the page's figures.
bench: windows bench-web
	@tools/install-deps.sh bench
	cmake --preset bench -B $(BENCH_DIR)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	cmake -S . -B $(WINDOWS_DIR)/x86_64 -DCHESS_BUILD_BENCH=ON
	cmake --build $(WINDOWS_DIR)/x86_64 -j $(JOBS)
	$(BENCH_DIR)/bench/startup_bench
	$(BENCH_DIR)/bench/windows_bench $(WINDOWS_DIR)/x86_64/chess-binary-sum.exe \
		$(WINDOWS_DIR)/i686/chess-binary-sum.exe $(WINDOWS_DIR)/x86_64/bench/win32/floor_window.exe \
		$(WINDOWS_DIR)/x86_64/bench/win32/click_probe.exe

bench-web: web
	@tools/install-deps.sh test-web
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) --target bench-floor
	cd tests/web && npm ci
	WEB_DIR=$(WEB_DIR) node bench/web/bench.mjs

format:
	@tools/install-deps.sh lint
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR) $(WINDOWS_DIR) $(WEB_DIR) \
		build-tools build-release build-release-check $(WINEPREFIX_DIR) $(DIST_DIR) \
		$(TEST_KEYS)
