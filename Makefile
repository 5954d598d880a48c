# The two commands of the README: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
RUN_ARGS ?=

.PHONY: all deps run build test bench tsan fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DZIBBER_BUILD_TESTS=OFF -DZIBBER_BUILD_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zibber

run: build
	./$(RELEASE_DIR)/app/zibber $(RUN_ARGS)

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DZIBBER_SANITIZE=ON -DZIBBER_WERROR=ON -DZIBBER_BUILD_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZIBBER_BUILD_TESTS=OFF -DZIBBER_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)

tsan: deps
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DZIBBER_TSAN=ON -DZIBBER_BUILD_BENCH=OFF
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R 'ThreadSafe|Analytics|FirebaseManager'

# libFuzzer programs (build/fuzz/fuzz/fuzz_*), with clang, AddressSanitizer and UBSan. Run one with
# e.g. build/fuzz/fuzz/fuzz_csv_text -max_total_time=180 fuzz/corpus/csv_text
fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DZIBBER_SANITIZE=ON \
		-DZIBBER_BUILD_FUZZ=ON -DZIBBER_BUILD_TESTS=OFF -DZIBBER_BUILD_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS)

clean:
	rm -rf build
