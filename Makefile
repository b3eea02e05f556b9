# Three commands for everyone: `make run`, `make test` and `make bench`.
JOBS ?= $(shell nproc)
TEST_DIR  := build/test
BENCH_DIR := build/release
TSAN_DIR  := build/tsan
FUZZ_DIR  := build/fuzz
# make fuzz FUZZ_SECONDS=600 FUZZ_JOBS=2 [FUZZ_TARGETS="png jpeg"]
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
FUZZ_TARGETS ?=
RUN_DIR   := build/run
CMAKE_GEN := -G Ninja

.PHONY: setup run test bench tsan fuzz configure-test configure-release configure-run clean format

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

# Every stage, each timed (scripts/run-tests --all): the sanitizer build and
# its suite (headless, then GL), the whole-match cases in an optimised build
# with assertions (build/opt), ThreadSanitizer, and a short fuzz of every
# reader (TEST_FUZZ_SECONDS each: auto is 30 on eight jobs, fewer on fewer
# jobs, at least 8; 0 for none).
TEST_FUZZ_SECONDS ?= auto
test: setup
	@RH_FUZZ_SECONDS=$(TEST_FUZZ_SECONDS) scripts/run-tests --all $(JOBS)

# The threaded code under ThreadSanitizer: physics slots simulated from several
# threads at once, the computer opponent's search on its worker threads, and
# the whole media test binary (the video player's decode, audio service and output
# threads; llvmpipe on the calling thread, whose own workers TSan cannot see).
# A build tree of its own; `make test` runs it after the main suite, with the
# content of the optimised tree (CONTENT_FROM: a built tree; empty, its own).
CONTENT_FROM ?=
tsan: setup
	@cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DRH_TSAN=ON -DRH_BUILD_TESTS=ON \
		-DRH_CONTENT_FROM="$(CONTENT_FROM)" >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target test_physics test_opponent test_media
	@TSAN_OPTIONS=$${TSAN_OPTIONS:-halt_on_error=1} $(TSAN_DIR)/tests/test_physics --gtest_filter='BdeDeterminism.*' --gtest_brief=1
	@TSAN_OPTIONS=$${TSAN_OPTIONS:-halt_on_error=1} RH_SOURCE_DIR=$(CURDIR) RH_BINARY_DIR=$(CURDIR)/$(TSAN_DIR) \
		$(TSAN_DIR)/tests/test_opponent --gtest_brief=1
	@TSAN_OPTIONS=$${TSAN_OPTIONS:-halt_on_error=1} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} LIBGL_ALWAYS_SOFTWARE=1 \
		LP_NUM_THREADS=$${LP_NUM_THREADS:-0} RH_SOURCE_DIR=$(CURDIR) RH_BINARY_DIR=$(CURDIR)/$(TSAN_DIR) \
		xvfb-run -a $(TSAN_DIR)/tests/test_media --gtest_brief=1

# The file readers under libFuzzer (clang, ASan and UBSan, optimised with
# assertions): every target for FUZZ_SECONDS each from the project's own
# content; failures go to build/fuzz/crashes. `make test` fuzzes each for 30 s.
fuzz:
	@scripts/setup fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_C_FLAGS_RELEASE=-O1 -DRH_FUZZ=ON -DRH_BUILD_TESTS=OFF \
		-DRH_FUZZ_CONTENT_DIR=$(CURDIR)/$(FUZZ_DIR) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target rh_fuzz_targets
	@scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

configure-release: setup
	@cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=ON >/dev/null

bench: configure-release
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] && { echo "== $$b"; "$$b" || exit 1; }; done; true

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

# The optimised build of `make run` installed under PREFIX (DESTDIR honoured),
# and its Debian package, $(RUN_DIR)/rackhall4_<version>_<arch>.deb.
PREFIX ?= /usr/local
.PHONY: install package
install: configure-run
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(RUN_DIR) --prefix "$(PREFIX)"

package: configure-run
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@cd $(RUN_DIR) && cpack -G DEB
