# make tarvo   build, then start TARVO (gas-well P/Z analysis)
# make belko   build, then start BELKO (oil-well decline)
# make test    build, then run every test
# make build   build both programs into build/tarvo and build/belko
# make install PREFIX=/usr/local   install both programs and their manual pages
# make deb     build the Debian package build/tarvo-belko_<version>_<arch>.deb

# make sanitize  the whole test suite built with clang, ASan and UBSan
# make storm   STORM_SESSIONS (2000) random piped sessions per program on that build
#              (STORM_SEED=n runs a storm again)
# make fuzz    the fuzz targets, FUZZ_SECONDS (60) each, from the kept corpus
# make fuzz-corpus  the same, with what they find added to the kept corpus
# make bench   whole sessions through a pseudo-terminal against cat, and micro-benchmarks

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

PREFIX ?= /usr/local

.PHONY: build tarvo belko test clean install deb sanitize sanitize-build storm fuzz fuzz-build fuzz-corpus bench

build:
	@sh tools/install-deps build
	@{ grep -qs 'TARVO_BELKO_WERROR:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt && \
	   grep -qs 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)$$' $(BUILD_DIR)/CMakeCache.txt; } || \
	  cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVO_BELKO_WERROR=ON
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

tarvo: build
	@./$(BUILD_DIR)/tarvo

belko: build
	@./$(BUILD_DIR)/belko

test:
	@sh tools/install-deps test
	@$(MAKE) --no-print-directory build
	@cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)

# --- Installation and the Debian package -------------------------------------
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	@sh tools/install-deps deb
	@cd $(BUILD_DIR) && cpack -G DEB


# --- Quality: sanitizers, fuzzing, benchmarks -------------------------------
# Every sanitizer report ends the test that met it.
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_RUNS ?= 5
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

sanitize-build:
	@sh tools/install-deps sanitize
	@test -f $(SANITIZE_DIR)/CMakeCache.txt || cmake -S . -B $(SANITIZE_DIR) -G "$(GENERATOR)" \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	@cmake --build $(SANITIZE_DIR) --parallel $(JOBS)

sanitize: sanitize-build
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure --parallel $(JOBS)

# Sessions run as many at once as there are processors (STORM_JOBS to change).
STORM_SESSIONS ?= 2000
storm: sanitize-build
	@$(SANITIZE_ENV) ./$(SANITIZE_DIR)/storm ./$(SANITIZE_DIR)/tarvo tarvo $(STORM_SESSIONS)
	@$(SANITIZE_ENV) ./$(SANITIZE_DIR)/storm ./$(SANITIZE_DIR)/belko belko $(STORM_SESSIONS)

fuzz-build:
	@sh tools/install-deps sanitize
	@test -f $(FUZZ_DIR)/CMakeCache.txt || cmake -S . -B $(FUZZ_DIR) -G "$(GENERATOR)" \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
		-DTARVO_BELKO_TESTS=OFF -DTARVO_BELKO_FUZZ=ON
	@cmake --build $(FUZZ_DIR) --parallel $(JOBS)

# Findings stay in $(FUZZ_DIR)/fuzz-corpus; fuzz-corpus adds them to fuzz/corpus.
fuzz: fuzz-build
	@sh fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-corpus: fuzz-build
	@sh fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS) into-repository

bench:
	@sh tools/install-deps bench
	@$(MAKE) --no-print-directory build
	@./$(BUILD_DIR)/bench/session_bench $(BUILD_DIR) $(BENCH_RUNS)
	@./$(BUILD_DIR)/bench/micro_bench
