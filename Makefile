# Everyday commands. CMake does the building; these add the set-up around it. Each installs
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
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
WINDOWS_DIR ?= build-windows
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build build-sanitize run check check-docs test lint fuzz bench package pictures \
	format clean windows release check-release

all: build

deps:
	@tools/install-deps.sh test windows web test-web release fuzz bench pictures

# With the tests: configuring them looks for every tool they use.
build:
	@tools/install-deps.sh check
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize:
	@tools/install-deps.sh check
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCHESS_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# Emscripten's tools run on Node, which must see Debian's packaged modules (acorn and others).
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

# The Windows program for both machines, cross-built and linked statically: one file each,
# $(WINDOWS_DIR)/x86_64/chess-binary-sum.exe and $(WINDOWS_DIR)/i686/chess-binary-sum.exe.
# WINDOWS_TARGETS builds only those targets (the release asks for the program and its
# installer package); by default everything, the tests included.
WINDOWS_TARGETS ?=
windows:
	@tools/install-deps.sh windows
	for arch in x86_64 i686; do \
		cmake -S . -B $(WINDOWS_DIR)/$$arch -DCMAKE_BUILD_TYPE=MinSizeRel \
			-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-$$arch.cmake && \
		cmake --build $(WINDOWS_DIR)/$$arch -j $(JOBS) \
			$(if $(WINDOWS_TARGETS),--target $(WINDOWS_TARGETS)) || exit 1; \
	done

# Only the program: a folder that has no build yet is configured without the tests, so that
# running the program needs none of their packages; one that has them keeps them.
run:
	@tools/install-deps.sh run
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
	cmake --build $(BUILD_DIR) --target chess-binary-sum -j $(JOBS)
	$(BUILD_DIR)/src/window/qt/chess-binary-sum

# The quick loop: no sanitizers, displays, Wine, browsers or release. The time includes the build.
check:
	@start=$$(date +%s); \
	$(MAKE) --no-print-directory build && \
	ctest --test-dir $(BUILD_DIR) -L '^(core|widgets|docs)$$' -j $(JOBS) --output-on-failure; \
	status=$$?; echo "make check: $$(( $$(date +%s) - start )) s"; exit $$status

check-docs:
	tools/check-docs.py

test: test-keys build build-sanitize windows release check-release
	@tools/install-deps.sh test
	cmake -S . -B $(BUILD_DIR) -DCHESS_WINDOWS_PROGRAM=$(abspath $(WINDOWS_DIR))/x86_64/chess-binary-sum.exe \
		-DCHESS_WINDOWS_PROGRAM_32=$(abspath $(WINDOWS_DIR))/i686/chess-binary-sum.exe \
		-DCHESS_RELEASE_DIR=$(abspath $(DIST_DIR)) -DCHESS_RELEASE_KEYS=$(TEST_KEYS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure
	ctest --test-dir $(WINDOWS_DIR)/x86_64 --output-on-failure
	ctest --test-dir $(WINDOWS_DIR)/i686 --output-on-failure
	python3 tests/screenreader/orca-speaks.py firefox $(WEB_DIR)/site
	tools/lint.sh $(BUILD_DIR) $(WINDOWS_DIR)/x86_64

lint: build windows
	@tools/install-deps.sh lint
	tools/lint.sh $(BUILD_DIR) $(WINDOWS_DIR)/x86_64

package: build
	cpack -G DEB -B $(BUILD_DIR)/deb --config $(BUILD_DIR)/CPackConfig.cmake

# Every file a release publishes, the same bytes from any clean checkout of the same commit:
# built from scratch in build-release/, moved into $(DIST_DIR) once all are there and summed.
DIST_DIR ?= dist
release:
	@tools/install-deps.sh release
	MAKE=$(MAKE) EMSCRIPTEN_TOOLCHAIN=$(EMSCRIPTEN_TOOLCHAIN) tools/release.sh $(DIST_DIR)

# make test signs its release, and the clone check-release builds, with throwaway keys that
# tools/make-test-keys.sh makes anew in $(TEST_KEYS); they never sign anything published.
TEST_KEYS = $(abspath build-keys)
.PHONY: test-keys
test-keys:
	@tools/install-deps.sh release
	tools/make-test-keys.sh $(TEST_KEYS)
test: export SIGNING_CERT = $(TEST_KEYS)/authenticode/chain.pem
test: export SIGNING_KEY = $(TEST_KEYS)/authenticode/leaf-encrypted.key
test: export SIGNING_KEY_PASSWORD_FILE = $(TEST_KEYS)/authenticode/password.txt
test: export GNUPGHOME = $(TEST_KEYS)/gnupg
test: export GPG_KEY = $(shell cat $(TEST_KEYS)/gpg-fingerprint.txt 2>/dev/null)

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
# `make windows` builds it, with its floor window and click probe beside it, run under Wine.
bench: windows
	@tools/install-deps.sh bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	cmake -S . -B $(WINDOWS_DIR)/x86_64 -DCHESS_BUILD_BENCH=ON
	cmake --build $(WINDOWS_DIR)/x86_64 -j $(JOBS)
	$(BENCH_DIR)/bench/startup_bench
	$(BENCH_DIR)/bench/windows_bench $(WINDOWS_DIR)/x86_64/chess-binary-sum.exe \
		$(WINDOWS_DIR)/i686/chess-binary-sum.exe $(WINDOWS_DIR)/x86_64/bench/win32/floor_window.exe \
		$(WINDOWS_DIR)/x86_64/bench/win32/click_probe.exe

format:
	@tools/install-deps.sh lint
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR) build-tools
	rm -rf $(WINDOWS_DIR)
	rm -rf $(WEB_DIR)
	rm -rf build-release build-release-check $(DIST_DIR) $(TEST_KEYS)

# The web page. Emscripten's toolchain file is named directly: emcmake would make Node run the
# tests with a flag that today's Node refuses.
WEB_DIR ?= build-web
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

.PHONY: web test-web bench-web
web:
	@tools/install-deps.sh web
	$(EMSCRIPTEN_ENV) cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The site is in $(WEB_DIR)/site: open $(WEB_DIR)/site/index.html"

# The page's suite runs in every engine in turn; ENGINES=chromium,firefox,webkit picks some.
test-web: web
	@tools/install-deps.sh test-web
	ctest --test-dir $(WEB_DIR) --output-on-failure
	cd tests/browser-minimum && npm ci
	SITE=$(CURDIR)/$(WEB_DIR)/site node --test tests/browser-minimum/minimum.test.mjs
	cd tests/web && npm ci
	SITE=$(CURDIR)/$(WEB_DIR)/site node --test tests/web/page.test.mjs tests/web/offline.test.mjs

test: test-web
lint: web

bench-web: web
	@tools/install-deps.sh test-web
	cd tests/web && npm ci
	WEB_DIR=$(WEB_DIR) node bench/web/bench.mjs

bench: bench-web
