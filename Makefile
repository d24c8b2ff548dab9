# Developer shortcuts over the CMake presets. `make` builds everything into build/.
JOBS ?= $(shell nproc)

.PHONY: all configure test run bench test-sanitize test-tsan fuzz fuzz-long soak load-test clean \
	web test-web bench-web

all: configure
	cmake --build --preset default -j $(JOBS)

configure:
	@test -f build/CMakeCache.txt || cmake --preset default

test: all
	ctest --preset default -j $(JOBS)

run: all
	scripts/run-app.sh

bench: configure
	cmake --build --preset default -j $(JOBS) --target benchmarks
	scripts/run-benchmarks.sh build

test-sanitize:
	@test -f build-sanitize/CMakeCache.txt || cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The ad network's threaded tests under ThreadSanitizer, in build-tsan/ (CI runs them too).
TSAN_TESTS = *Thread*:InterstitialAd*:BannerView*:MyInterstitialAd*:MyBannerAd*:*Cadence*
test-tsan:
	@test -f build-tsan/CMakeCache.txt || cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target adsdk_tests app_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/adsdk_tests --gtest_filter='$(TSAN_TESTS)'
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/app_tests --gtest_filter='$(TSAN_TESTS)'

# The browser build: the page in build/web/ (CMake's tree is build-web/), its
# toolchain built once into a cache folder (scripts/web-toolchain.sh).
web:
	scripts/build-web.sh

# The page in Debian's Chromium (tests/browser/); the native program is built
# too, for the screens the page must look like.
test-web: web configure
	cmake --build --preset default -j $(JOBS) --target hijaiyah
	tests/browser/run.sh web-app.test.mjs

# The browser build's figures: first-load bytes and time on an emulated 4G
# network, frame times of the reading lesson and a tracing drag in Chromium.
bench-web: web
	tests/browser/run.sh --run $(CURDIR)/bench/web.mjs

# The report receiver under load on both stores, and the abuse cases (about 10
# minutes; LOAD_SECONDS sets each run's length). Not part of CI.
LOAD_SECONDS ?= 60
load-test: all
	build/hijaiyah-report-load --seconds $(LOAD_SECONDS)

# The libFuzzer targets of fuzz/ in build-fuzz/ (clang, ASan + UBSan), run side
# by side for FUZZ_SECONDS each: 20 by `make fuzz` (CI), 300 by `make fuzz-long`.
FUZZ_SECONDS ?= 20
fuzz:
	JOBS=$(JOBS) fuzz/run.sh $(FUZZ_SECONDS)

fuzz-long:
	JOBS=$(JOBS) fuzz/run.sh 300

# A restless child for SOAK_MINUTES of the fixed clock (an hour) under ASan,
# UBSan and leak detection, then its script played by the program; CI plays 5.
SOAK_MINUTES ?= 60
SOAK_SEED ?= 1
soak:
	@test -f build-sanitize/CMakeCache.txt || cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS) --target hijaiyah hijaiyah-soak
	scripts/soak.sh build-sanitize $(SOAK_MINUTES) $(SOAK_SEED)

clean:
	rm -rf build build-sanitize build-tsan build-fuzz build-web
