# Thin front end over CMake.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
# Benchmarks: AUTO builds them when Google Benchmark is installed, ON requires
# it (CI), OFF skips them.
BENCH ?= AUTO

.PHONY: all build test test-sanitize test-thread-sanitize bench run clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCONDENSER_BENCH=$(BENCH)
	cmake --build $(BUILD) -j $(JOBS)

# Configure, build and run every test.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer builds are lightly optimised and carry line tables only: they
# compile two to three times faster than at -O2 -g, and their reports still name
# file and line.
SAN_FLAGS ?= -O1 -g1 -DNDEBUG

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" \
	  -DCONDENSER_SANITIZE=ON -DCONDENSER_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS) --target test_programs
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The thread tests (property library and coil model in two threads at once)
# under ThreadSanitizer.
test-thread-sanitize:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" \
	  -DCONDENSER_TSAN=ON -DCONDENSER_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -R '^(ThreadIsolation|CoilThreads)\.'

# Builds the program and runs the R134a sample case in its own folder.
run: build
	cd examples/r134a && ../../$(BUILD)/condenser

# Needs Google Benchmark: without it the configuration stops and says so.
bench:
	$(MAKE) build BENCH=ON
	$(BUILD)/bench/benchmarks

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)
