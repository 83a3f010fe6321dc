# make tarvo   build, then start TARVO (gas-well P/Z analysis)
# make belko   build, then start BELKO (oil-well decline)
# make test    build, then run every test
# make build   build both programs into build/tarvo and build/belko
# make install PREFIX=/usr/local   install both programs and their manual pages
# make deb     build the Debian package build/tarvo-belko_<version>_<arch>.deb
# make windows      cross-build build-windows/tarvo.exe and belko.exe (MinGW-w64)
# make windows-zip  build-windows/tarvo-belko-<version>-windows-x64.zip
# make windows-installer  build-windows/tarvo-belko-<version>-setup.exe (NSIS)
# make windows-test the portable tests cross-built and run under Wine, and both
#                   programs' .exe against the Linux build in a terminal, and
#                   the installer installed, used and uninstalled

# make sanitize  the whole test suite built with clang, ASan and UBSan
# make storm   STORM_SESSIONS (2000) random piped sessions per program on that build
#              (STORM_SEED=n runs a storm again)
# make fuzz    the fuzz targets, FUZZ_SECONDS (60) each, from the kept corpus
# make fuzz-corpus  the same, with what they find added to the kept corpus
# make bench   whole sessions through a pseudo-terminal against cat (TARVO's also as
#              tarvo.exe under Wine against cmd /c type), micro-benchmarks, and a
#              field of 10,000 wells against wc -l (BENCH_FIELD_BIG=1: 100,000 wells too)

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

PREFIX ?= /usr/local

.PHONY: build tarvo belko test clean install deb sanitize sanitize-build storm fuzz fuzz-build fuzz-corpus bench \
	windows windows-stage windows-zip windows-installer windows-test

# TESTS=ON|OFF|AUTO sets whether the tests are built; unset, a new build
# folder gets AUTO (built when GoogleTest is there) and an old one keeps its own.
build:
	@sh tools/install-deps build
	@{ grep -qs 'TARVO_BELKO_WERROR:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt && \
	   grep -qs 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)$$' $(BUILD_DIR)/CMakeCache.txt && \
	   { [ -z "$(TESTS)" ] || grep -qs 'TARVO_BELKO_TESTS:[A-Z]*=$(TESTS)$$' $(BUILD_DIR)/CMakeCache.txt; }; } || \
	  cmake -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVO_BELKO_WERROR=ON \
	    $(if $(TESTS),-DTARVO_BELKO_TESTS=$(TESTS))
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

tarvo: build
	@./$(BUILD_DIR)/tarvo

belko: build
	@./$(BUILD_DIR)/belko

test:
	@sh tools/install-deps test
	@$(MAKE) --no-print-directory build TESTS=ON
	@cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(DEB_BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(WINDOWS_TEST_DIR)

# --- Installation and the Debian package -------------------------------------
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The package is built in a folder of its own, DEB_BUILD_DIR, with the flags
# Debian builds its packages with (dpkg-buildflags, every hardening feature
# on), and without the tests; DEB_CMAKE_ARGS adds to its configuration.
DEB_BUILD_DIR ?= build-deb
DEB_CMAKE_ARGS ?=
deb:
	@sh tools/install-deps deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	  cmake -S . -B $(DEB_BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=None -DTARVO_BELKO_TESTS=OFF \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(DEB_CMAKE_ARGS) >/dev/null
	@cmake --build $(DEB_BUILD_DIR) --parallel $(JOBS) --target tarvo belko compressed_documents
	@mkdir -p $(BUILD_DIR) && cd $(DEB_BUILD_DIR) && cpack -G DEB -B "$(abspath $(BUILD_DIR))"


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

# The sessions run in a Wine session of their own for TARVO's .exe.
bench:
	@sh tools/install-deps bench
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory windows
	@sh tools/wine-run session ./$(BUILD_DIR)/bench/session_bench $(BUILD_DIR) $(BENCH_RUNS) $(CURDIR)/$(WINDOWS_DIR)
	@./$(BUILD_DIR)/bench/micro_bench
	@sh bench/field_bench $(BUILD_DIR) 3

# --- Windows: both programs as native console programs -----------------------
# Cross-built with MinGW-w64, statically linked: the .exe files need no DLL
# beyond Windows' own. The tests are not built here.
WINDOWS_DIR ?= build-windows
WINDOWS_TOOLCHAIN := $(CURDIR)/cmake/mingw-w64-x86_64.cmake

windows:
	@sh tools/install-deps windows
	@grep -qs 'TARVO_BELKO_TESTS:[A-Z]*=OFF' $(WINDOWS_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(WINDOWS_DIR) -G "$(GENERATOR)" -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	    -DCMAKE_BUILD_TYPE=Release -DTARVO_BELKO_TESTS=OFF -DTARVO_BELKO_WERROR=ON
	@cmake --build $(WINDOWS_DIR) --parallel $(JOBS) --target tarvo belko

# What a Windows user gets, in the zip and from the installer alike: both
# programs and the texts of tools/windows-texts: the guide
# (packaging/windows/README.txt), the manual pages as text with their Windows
# parts (groff -rwindows=1), the licence and the notices of the runtime
# libraries linked into the .exe files, all with CRLF line ends.
VERSION := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_ZIP_NAME := tarvo-belko-$(VERSION)-windows-x64
WINDOWS_STAGE := $(WINDOWS_DIR)/$(WINDOWS_ZIP_NAME)
WINDOWS_INSTALLER := $(WINDOWS_DIR)/tarvo-belko-$(VERSION)-setup.exe

windows-stage: windows
	@sh tools/install-deps windows-zip
	@rm -rf $(WINDOWS_STAGE) && mkdir -p $(WINDOWS_STAGE)
	@x86_64-w64-mingw32-strip -o $(WINDOWS_STAGE)/tarvo.exe $(WINDOWS_DIR)/tarvo.exe
	@x86_64-w64-mingw32-strip -o $(WINDOWS_STAGE)/belko.exe $(WINDOWS_DIR)/belko.exe
	@sh tools/windows-texts $(WINDOWS_STAGE) $(VERSION)

windows-zip: windows-stage
	@rm -f $(WINDOWS_STAGE).zip
	@cd $(WINDOWS_DIR) && zip -q -X -r $(WINDOWS_ZIP_NAME).zip $(WINDOWS_ZIP_NAME)
	@echo $(WINDOWS_STAGE).zip

# The installer, made by NSIS from the same files (packaging/windows/installer.nsi).
windows-installer: windows-stage
	@sh tools/install-deps windows-installer
	@cd $(WINDOWS_STAGE)/examples && for file in *; do \
	  printf 'Delete "$$INSTDIR\\examples\\%s"\n' "$$file"; done > $(CURDIR)/$(WINDOWS_DIR)/installed-examples.nsh
	@makensis -V2 -DVERSION=$(VERSION) -DSTAGE=$(CURDIR)/$(WINDOWS_STAGE) \
	  -DEXAMPLES_LIST=$(CURDIR)/$(WINDOWS_DIR)/installed-examples.nsh \
	  -DOUTFILE=$(CURDIR)/$(WINDOWS_INSTALLER) packaging/windows/installer.nsi
	@echo $(WINDOWS_INSTALLER)

# The tests under Wine, in one Wine prefix made for the run (tools/wine-run):
# the portable unit and dialogue tests cross-built into $(WINDOWS_TEST_DIR)
# and run by ctest through Wine, then the terminal sessions of both programs
# against the Linux build ($(BUILD_DIR)) and the .exe files of make windows.
# Then the installer in a Wine prefix of its own: installed silently, both
# programs run from where it put them, uninstalled, nothing left behind.
WINDOWS_TEST_DIR ?= build-windows-test

windows-test:
	@sh tools/install-deps test
	@sh tools/install-deps windows-test
	@$(MAKE) --no-print-directory windows-installer
	@$(MAKE) --no-print-directory build
	@grep -qs 'TARVO_BELKO_TESTS:BOOL=ON' $(WINDOWS_TEST_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(WINDOWS_TEST_DIR) -G "$(GENERATOR)" -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	    -DCMAKE_BUILD_TYPE=Release -DTARVO_BELKO_TESTS=ON -DTARVO_BELKO_WERROR=ON
	@cmake --build $(WINDOWS_TEST_DIR) --parallel $(JOBS)
	@TARVO_BELKO_WINDOWS_DIR=$(CURDIR)/$(WINDOWS_DIR) TARVO_BELKO_WINDOWS_TEST_DIR=$(CURDIR)/$(WINDOWS_TEST_DIR) \
	  sh tools/wine-run session sh -c \
	  'cd $(WINDOWS_TEST_DIR) && ctest --output-on-failure --parallel $(JOBS) && cd $(CURDIR) && \
	   $(BUILD_DIR)/cross_e2e_tests --gtest_filter=-Installer.*'
	@TARVO_BELKO_INSTALLER=$(CURDIR)/$(WINDOWS_INSTALLER) TARVO_BELKO_WINDOWS_STAGE=$(CURDIR)/$(WINDOWS_STAGE) \
	  TARVO_BELKO_WINDOWS_DIR=$(CURDIR)/$(WINDOWS_DIR) TARVO_BELKO_WINDOWS_TEST_DIR=$(CURDIR)/$(WINDOWS_TEST_DIR) \
	  sh tools/wine-run session \
	  $(BUILD_DIR)/cross_e2e_tests --gtest_filter=Installer.*
