# Two commands for everyone: `make test` and (once the program entry exists) `make run`.
JOBS ?= $(shell nproc)
TEST_DIR  := build/test
BENCH_DIR := build/release
CMAKE_GEN := -G Ninja

.PHONY: setup test bench configure-test configure-release clean format

setup:
	@scripts/setup

configure-test: setup
	@cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DRH_SANITIZE=ON -DRH_BUILD_TESTS=ON >/dev/null

test: configure-test
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@scripts/run-tests $(TEST_DIR) $(JOBS)

configure-release: setup
	@cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=ON >/dev/null

bench: configure-release
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; "$$b" || exit 1; }; done; true

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
