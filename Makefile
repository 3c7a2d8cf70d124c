# The two commands of the README: `make run` and `make test` each install what is
# missing, configure, build, and then start the program or run every test.

BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

# Quiet when the configuration succeeds; its whole output when it fails.
configure: deps
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILDTYPE) > $(BUILD)/configure.log 2>&1 \
	  || { cat $(BUILD)/configure.log; exit 1; }

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/kalvorin

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A measurement build at -O3, under the same warning policy as every other build.
bench: deps
	@mkdir -p $(BUILD)-bench
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKALVORIN_BENCH=ON > $(BUILD)-bench/configure.log 2>&1 \
	  || { cat $(BUILD)-bench/configure.log; exit 1; }
	@cmake --build $(BUILD)-bench -j $(JOBS) --target kalvorin_bench
	@$(BUILD)-bench/bin/kalvorin_bench

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
