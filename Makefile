# Single entry point: `make test` installs what is missing, configures, builds and runs ctest.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DKR_WERROR=ON
endif

.PHONY: all deps configure build sample test test-asan bench fuzz format format-check check-includes check-binding check-mutants run clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The sample application: builds only what it needs and runs it. With a display it opens a window
# until closed; without one (or with SAMPLE_ARGS=--headless) it writes the page as a PNG and
# prints the file's path. More options: SAMPLE_ARGS="--help".
SAMPLE_ARGS ?=
sample: configure
	@cmake --build $(BUILD_DIR) --target ploventa -j $(JOBS)
	@$(BUILD_DIR)/sample/ploventa $(SAMPLE_ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Batched like the main build: building every file alone under the sanitizers costs several times
# as much, which a two-core CI machine feels. (-DKR_UNITY_BUILD=OFF builds each file alone.)
test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKR_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@for b in $(BUILD_DIR)-bench/bench/*_bench; do echo "== $$b"; $$b; done

# Searches for markup that breaks the loader: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, for FUZZ_SECONDS. New inputs stay in the build directory; a
# crash, leak or hang is written into tests/fuzz/corpus, whose replay test every build runs.
# Warnings stay warnings here: this build looks for faults, GCC's builds guard the style.
fuzz:
	@bash scripts/install-deps --fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	  -DKR_FUZZ=ON $(CMAKE_FLAGS) -DKR_WERROR=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) --target markup_fuzzer -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_DIR)/tests/fuzz/markup_fuzzer $(FUZZ_DIR)/corpus tests/fuzz/corpus \
	  -dict=tests/fuzz/markup.dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=8192 \
	  -rss_limit_mb=2048 -artifact_prefix=tests/fuzz/corpus/ -print_final_stats=1

format:
	@git ls-files '*.h' '*.cpp' | xargs -r clang-format -i

format-check:
	@git ls-files '*.h' '*.cpp' | xargs -r clang-format --dry-run --Werror

# Includes must follow the layering (the order lives in the script).
check-includes:
	@python3 scripts/check-includes

# The schema agrees with the engine headers and the naming rule, and the committed binding is
# what the generator makes of it today.
check-binding:
	@python3 scripts/check-binding-schema
	@tmp=$$(mktemp -d) && trap 'rm -rf "$$tmp"' EXIT && \
	  python3 scripts/gen-binding --out "$$tmp" && \
	  for d in binding/generated tests/binding/generated; do \
	    diff -ru "$$d" "$$tmp/$$d" || { echo "check-binding: $$d differs from a fresh run of scripts/gen-binding"; exit 1; }; \
	  done

# Plants each fault under tests/mutants/ in a scratch copy (build-mutants/) and runs the suites
# against it; every fault must be caught. Not part of CI: it builds once per fault.
check-mutants: deps
	@bash scripts/check-mutants

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BUILD_DIR)-bench $(FUZZ_DIR) build-mutants
