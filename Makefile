# Thin front end over CMake.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan

.PHONY: all build test test-sanitize test-thread-sanitize bench run clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Configure, build and run every test.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONDENSER_SANITIZE=ON -DCONDENSER_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The thread tests (property library and coil model in two threads at once)
# under ThreadSanitizer.
test-thread-sanitize:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONDENSER_TSAN=ON -DCONDENSER_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread_tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -R '^(ThreadIsolation|CoilThreads)\.'

# Builds the program and runs the R134a sample case in its own folder (it stops
# early until the case's look-up table table/TABLE.VSK has been built).
run: build
	cd examples/r134a && ../../$(BUILD)/condenser

bench: build
	$(BUILD)/bench/benchmarks

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD)
