# The two commands a player or a new developer needs: `make run` and `make test`.
# Both install what is missing, configure and build first.

JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps configure build run test asan bench fuzz screenshots format clean

all: build

deps:
	@bash tools/install-deps.sh

build/dev/build.ninja: | deps
	cmake --preset dev

configure: deps
	cmake --preset dev

build: deps build/dev/build.ninja
	cmake --build --preset dev -j $(JOBS)

run: build
	./build/dev/bin/quorix

test: build
	ctest --preset dev $(CTEST_ARGS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan $(CTEST_ARGS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	bash bench/run.sh build/release

# Runs every libFuzzer target for FUZZ_SECONDS seconds each.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash tools/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

screenshots: build
	bash tools/screenshots.sh build/dev/bin/quorix shots

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
