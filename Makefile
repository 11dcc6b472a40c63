BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CXX ?= g++

.PHONY: deps configure build play test bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_CXX_COMPILER=$(CXX) $(CMAKE_FLAGS) > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: the tests and benchmarks wait for make test and make bench.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target dirivodiv
	$(BUILD)/dirivodiv

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@$(MAKE) --no-print-directory build BUILD=build-bench CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=Release
	build-bench/dirivodiv_bench

clean:
	rm -rf $(BUILD) $(BUILD).configure.log
