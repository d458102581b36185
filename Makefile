# The two commands a newcomer needs: `make run` and `make test`.
# Both install what is missing first (Debian 12 packages), then build.
BUILD ?= build
JOBS  ?= $(shell nproc)
# ccache (when the build finds it) keys objects by paths relative to the checkout, so a fresh
# clone reuses what an earlier build compiled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: run test deps build bench clean

run: build
	$(BUILD)/app/typeshelf

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

deps:
	scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j$(JOBS)

bench: build
	scripts/install-deps.sh --bench
	bench/run-all.sh $(BUILD)

clean:
	rm -rf $(BUILD)
