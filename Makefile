# The two commands of the README: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
RUN_ARGS ?=

WEB_DIR := build/web
WEB_BUILD_DIR := build/web-cmake
# The page's libraries, built once from Debian's sources and shared by every clone.
ZIBBER_WEB_CACHE ?= $(HOME)/.cache/zibber-web
export ZIBBER_WEB_CACHE

.PHONY: all deps run build test bench tsan fuzz clean web web-deps

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DZIBBER_BUILD_TESTS=OFF -DZIBBER_BUILD_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target zibber

run: build
	./$(RELEASE_DIR)/app/zibber $(RUN_ARGS)

# The whole suite, the web page's test included (it needs the page: `make web` first).
test: deps web
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DZIBBER_SANITIZE=ON -DZIBBER_WERROR=ON -DZIBBER_BUILD_BENCH=OFF \
		-DZIBBER_WEB_PAGE=$(CURDIR)/$(WEB_DIR)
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

web-deps:
	@bash scripts/install-deps.sh web
	@JOBS=$(JOBS) bash scripts/build-web-deps.sh >/dev/null

# The game as a web page in build/web/ (index.html, zibber.js, zibber.wasm, zibber.data), built
# with Debian's Emscripten; serve it with `zibber serve --web build/web`.
web: web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DZIBBER_WEB_PREFIX=$(ZIBBER_WEB_CACHE)/prefix
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) -j $(JOBS) --target zibber
	mkdir -p $(WEB_DIR)
	cp $(WEB_BUILD_DIR)/app/zibber.js $(WEB_BUILD_DIR)/app/zibber.wasm $(WEB_BUILD_DIR)/app/zibber.data $(WEB_DIR)/
	cp $(WEB_BUILD_DIR)/app/zibber.html $(WEB_DIR)/index.html

clean:
	rm -rf build
