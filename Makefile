# make tarvo   build, then start TARVO (gas-well P/Z analysis)
# make belko   build, then start BELKO (oil-well decline)
# make test    build, then run every test
# make build   build both programs into build/tarvo and build/belko
# make install PREFIX=/usr/local   install both programs and their manual pages
# make deb     build the Debian package build/tarvo-belko_<version>_<arch>.deb

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

PREFIX ?= /usr/local

.PHONY: build tarvo belko test clean install deb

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
	rm -rf $(BUILD_DIR)

# --- Installation and the Debian package -------------------------------------
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	@sh tools/install-deps deb
	@cd $(BUILD_DIR) && cpack -G DEB
