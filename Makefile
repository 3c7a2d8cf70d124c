# The two commands of the README: `make run` and `make test` each install what is
# missing, configure, build, and then start the program or run every test.

BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
JOBS      ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILDTYPE) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/kalvorin

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A measurement build at -O3: GCC 12 raises false -Wrestrict/-Wmaybe-uninitialized
# inside std::string there, so warnings are shown but do not stop it.
bench: deps
	@cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKALVORIN_BENCH=ON -DKALVORIN_WERROR=OFF > /dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target kalvorin_bench
	@$(BUILD)-bench/bin/kalvorin_bench

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan
