# Three commands for everyone: `make run`, `make test` and `make bench`.
JOBS ?= $(shell nproc)
TEST_DIR  := build/test
BENCH_DIR := build/release
RUN_DIR   := build/run
CMAKE_GEN := -G Ninja

.PHONY: setup run test bench configure-test configure-release configure-run clean format

setup:
	@scripts/setup

configure-run: setup
	@cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF >/dev/null

# An optimised build of the program and its content, then the game itself.
run: configure-run
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@$(RUN_DIR)/game/rackhall4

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
