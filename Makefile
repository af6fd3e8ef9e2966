# Entry points for building, testing, playing and formatting Lorekit.
#
#   make deps          install the Debian packages the project needs
#   make build         optimised build with debug info in build/
#   make build-asan    Debug build with AddressSanitizer + UBSan in build-asan/
#                      (both treat warnings as errors: LOREKIT_WERROR=ON)
#   make test          both builds, then every test in each
#   make play          play the sample story for a few seconds
#   make play-asan     play the sample in the sanitized build (in a window when there is a
#                      display), with the system libraries' leaks suppressed
#   make bench         run the benchmarks
#   make bench-startup time the player's start-up against a bare SDL2 program
#   make fuzz          build the fuzz targets with clang and libFuzzer in build-fuzz/ and run
#                      each for SECONDS seconds (default 60) with ASan + UBSan
#   make soak          play the sample for an hour of game time with the monkey in the
#                      sanitized build; fails on memory growth, a sanitizer report or a
#                      stuck page (scripts/soak)
#   make format        reformat the sources in place
#   make format-check  fail if any source is not formatted
#   make clean         remove the build directories
#   make web           the browser build of the player and STORY into build-web/ (STORY is
#                      checked with the native player first; sounds become Ogg Vorbis, fonts
#                      are cut to the story's characters)
#   make web-serve     serve build-web/ on http://127.0.0.1:$(WEB_PORT)/, brotli or gzip
#   make test-web      play STORY in the web build in headless Chromium, against the native
#                      player's trace (.ci/run: when time allows, or LOREKIT_TEST_WEB=1)
#
# Overridable: JOBS (parallel jobs, default: all cores), BUILD_DIR, ASAN_BUILD_DIR,
# FUZZ_BUILD_DIR, STORY, PLAY_SECONDS, SECONDS (each fuzz target's run), SOAK_MINUTES
# (game time of the soak, default 60), MONKEY_SEED, WEB_DIR, WEB_PORT.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR ?= build
ASAN_BUILD_DIR ?= build-asan
STORY ?= stories/sample
PLAY_SECONDS ?= 56
FUZZ_BUILD_DIR ?= build-fuzz
SECONDS ?= 60
SOAK_MINUTES ?= 60
MONKEY_SEED ?= 1
WEB_DIR ?= build-web
WEB_PORT ?= 8030

# Without a display server the player must not try to open a window; it then plays the
# story's own play-through timeline, if it has one, so the taps and drags show in its log.
HEADLESS_FLAG := $(if $(strip $(DISPLAY)$(WAYLAND_DISPLAY)),,--headless)
PLAY_INPUT = $(if $(HEADLESS_FLAG),$(if $(wildcard $(STORY)/input/play-through.json),--input $(STORY)/input/play-through.json))
# A headless run downloads nothing from the network: the story's web/ folder serves the
# addresses it asks for (the more-apps list and its pictures), as web/HOST/PATH.
PLAY_WEB = $(if $(HEADLESS_FLAG),$(if $(wildcard $(STORY)/web),--web-folder $(STORY)/web))

FORMAT_DIRS := src tests bench fuzz

# The build tool cmake starts gets its own -j; it must not pick up this make's jobserver.
CMAKE_ENV := env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL
CMAKE := $(CMAKE_ENV) cmake

# Each build already uses every core, so running two of them side by side only
# doubles memory use; the targets run one after another.
.NOTPARALLEL:

.PHONY: all deps build build-asan test play play-asan bench bench-startup fuzz soak format \
	format-check clean web web-deps web-serve test-web

all: build

deps:
	bash scripts/install-deps

build: deps
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOREKIT_WERROR=ON
	$(CMAKE) --build $(BUILD_DIR) -j$(JOBS)

# Building runs the sanitized test binary to discover its tests, so the build gets
# the same sanitizer settings as the test run.
build-asan: deps
	$(CMAKE) -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DLOREKIT_SANITIZE=ON -DLOREKIT_BENCH=OFF \
		-DLOREKIT_WERROR=ON
	$(CMAKE_ENV) $$(bash scripts/run-tests --sanitizer-env) cmake --build $(ASAN_BUILD_DIR) -j$(JOBS)

# Both suites always run, so one report shows every failure; the target fails if
# either does.
test: deps build build-asan
	@status=0; \
	bash scripts/run-tests -j $(JOBS) $(BUILD_DIR) || status=1; \
	bash scripts/run-tests -j $(JOBS) $(ASAN_BUILD_DIR) || status=1; \
	if [ $$status -eq 0 ]; then echo "make test: all tests passed in $(BUILD_DIR) and $(ASAN_BUILD_DIR)"; \
	else echo "make test: FAILED (see the ctest output above)" >&2; fi; \
	exit $$status

play: deps build
	@test -d $(STORY) || { echo "make play: story directory '$(STORY)' not found" >&2; exit 1; }
	$(BUILD_DIR)/lorekit play $(STORY) --seconds $(PLAY_SECONDS) $(HEADLESS_FLAG) $(PLAY_INPUT) $(PLAY_WEB)

# Leaks of the system's libraries (X11, D-Bus, drivers) are not ours: the suppressions name
# those only.
play-asan: deps build-asan
	@test -d $(STORY) || { echo "make play-asan: story directory '$(STORY)' not found" >&2; exit 1; }
	env $$(bash scripts/run-tests --sanitizer-env) \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
		$(ASAN_BUILD_DIR)/lorekit play $(STORY) --seconds $(PLAY_SECONDS) $(HEADLESS_FLAG) $(PLAY_INPUT) $(PLAY_WEB)

bench: build
	@test -x $(BUILD_DIR)/lorekit_bench || { echo "make bench: $(BUILD_DIR)/lorekit_bench was not built (no bench/*.cpp, or LOREKIT_BENCH=OFF)" >&2; exit 1; }
	$(BUILD_DIR)/lorekit_bench

bench-startup: build
	bash bench/startup.sh $(BUILD_DIR) $(STORY)
# libFuzzer needs clang; the build dir is its own, as every source is built for coverage.
fuzz: deps
	$(CMAKE) -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DLOREKIT_FUZZ=ON \
		-DLOREKIT_SANITIZE=ON -DLOREKIT_BENCH=OFF -DLOREKIT_WERROR=ON
	$(CMAKE) --build $(FUZZ_BUILD_DIR) --target lorekit_fuzz_targets -j$(JOBS)
	bash scripts/run-fuzz -j $(JOBS) $(FUZZ_BUILD_DIR) $(SECONDS)

soak: build-asan
	env $$(bash scripts/run-tests --sanitizer-env) python3 scripts/soak --player $(ASAN_BUILD_DIR)/lorekit --story $(STORY) \
		--minutes $(SOAK_MINUTES) --seed $(MONKEY_SEED)

# An empty directory list would make find search the whole tree, build dirs included.
FIND_SOURCES = $(if $(wildcard $(FORMAT_DIRS)),find $(wildcard $(FORMAT_DIRS)) -type f \( -name '*.cpp' -o -name '*.h' \) -print0,printf '')

format:
	$(FIND_SOURCES) | xargs -0 -r clang-format -i

format-check:
	$(FIND_SOURCES) | xargs -0 -r clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(FUZZ_BUILD_DIR)

web-deps:
	bash scripts/install-deps --web

web: web-deps build
	$(CMAKE_ENV) JOBS=$(JOBS) LOREKIT=$(BUILD_DIR)/lorekit bash scripts/web/build $(STORY) $(WEB_DIR)

web-serve: web
	@echo "make web-serve: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 scripts/web/serve.py $(WEB_DIR) $(WEB_PORT)

test-web: build web
	node scripts/web/test-web.mjs --player $(BUILD_DIR)/lorekit --site $(WEB_DIR) --story $(STORY) \
		--seconds $(PLAY_SECONDS)
