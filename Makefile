# Developer shortcuts over the CMake presets. `make` builds everything into build/.
JOBS ?= $(shell nproc)

.PHONY: all configure test run bench test-sanitize fuzz clean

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

# The decryption fuzzer (clang, libFuzzer); FUZZ_SECONDS sets how long it runs.
fuzz:
	fuzz/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-fuzz
