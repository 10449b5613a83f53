# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands a player or a new developer needs: `make run` and `make test`.
# Both install what is missing, configure and build first.

JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps configure build run test asan bench fuzz screenshots format clean \
        release-build install package package-check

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

# The optimised build that `make install` and `make package` take their files from.
# The compiler flags come from dpkg-buildflags, as in any Debian package build: -O2 and the
# hardening flags (stack protector, fortified functions, read-only relocations, bind now).
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
release-build: deps
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake --preset release -B build/package -DQUORIX_BUILD_BENCH=OFF \
	      -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG
	cmake --build build/package -j $(JOBS)

# Installs the game under PREFIX (default /usr/local), below DESTDIR when it is set.
PREFIX ?= /usr/local
install: release-build
	DESTDIR="$(DESTDIR)" cmake --install build/package --prefix "$(PREFIX)" --strip

# build/package/quorix_<version>_<arch>.deb, for /usr.
package: release-build
	rm -f build/package/quorix_*.deb
	cd build/package && cpack -G DEB

# Lints the package and runs the unpacked program on a private X server.
package-check: package
	bash tools/package-check.sh build/package

screenshots: build
	bash tools/screenshots.sh build/dev/bin/quorix shots

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
