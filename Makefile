# Thin front end over CMake.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-sanitize

.PHONY: all build test test-sanitize bench run clean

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

# Builds the program and runs the R134a sample case in its own folder (it stops
# early until the case's look-up table table/TABLE.VSK has been built).
run: build
	cd examples/r134a && ../../$(BUILD)/condenser

bench: build
	$(BUILD)/bench/benchmarks

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
