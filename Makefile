# The README's commands. `make run` builds and starts the main job,
# `make test` installs what is missing, builds and runs every test,
# `make pictures` renders every view to PNG in English and Turkish.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench pictures clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/TanuPDF/bin/TanuPDF $(ARGS); \
	else \
	  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): running tanupdf doctor instead."; \
	  $(BUILD_DIR)/TanuPDF/bin/tanupdf doctor; \
	fi

test: build
	@scripts/run-tests $(BUILD_DIR)

pictures: build
	@$(BUILD_DIR)/tools/tanu-gallery/tanu-gallery $(BUILD_DIR)/pictures

bench: build
	@scripts/install-deps --bench
	@bench/run $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
