# The README's two commands live here: `make run` and `make test`.
BUILD ?= build
PRESET ?= release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 1000000
FUZZ_TARGETS = level_file level_code scene localisation skin_ids star_ratings prefs_values purchase_catalogue owned_purchases script
ASAN_BUILD ?= build-asan
# Halt at the first fault; the one known leak (inside the system's D-Bus library, reached through the
# display under Xvfb) is suppressed in tools/sanitizers/lsan.supp, where the reason is written down.
# The suppressions' path is quoted twice, for the shell and for the sanitizers' own option parser,
# which would split a checkout's path at a space.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS='suppressions="$(CURDIR)/tools/sanitizers/lsan.supp":print_suppressions=0'

.PHONY: all deps configure run test bench install package clean fuzz test-asan format web serve-web test-web

all: configure
	cmake --build $(BUILD) -j $(JOBS) --target kerf

deps:
	@tools/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

run: all
	./$(BUILD)/kerf $(ARGS)

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: configure web
	cmake --build $(BUILD) -j $(JOBS)
	# The render benchmark opens windows: under a virtual display when there is none, one that does not
	# regenerate itself each time its last client leaves (-noreset), between two of the benchmark's windows.
	for b in $(BUILD)/bench/*_bench; do \
	  case $$b in *render_bench) if [ -n "$$DISPLAY" ]; then $$b; else xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" $$b; fi;; \
	  *) $$b;; esac; \
	done
	# The web build in headless Chromium: download size, first level on screen, the moving frame.
	@tools/install-deps.sh tools/web/packages-test.txt
	@command -v npm >/dev/null || tools/install-deps.sh tools/web/packages-npm.txt
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	node bench/web_bench.js $(WEB_BUILD)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: all
	cd $(BUILD) && cpack -G DEB

# Each reader of outside bytes under libFuzzer with ASan and UBSan, FUZZ_RUNS executions each.
fuzz: deps
	@tools/install-deps.sh tools/packages-fuzz.txt
	@test -f $(FUZZ_BUILD)/build.ninja || CXX=clang++-16 cmake -S . -B $(FUZZ_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERF_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	$(SANITIZER_ENV) tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_TARGETS)

# The whole suite built and run under ASan and UBSan. TESTS narrows it to a CTest regex, ASAN_TARGETS
# the build to the programs those tests need.
test-asan: deps
	@test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERF_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) $(addprefix --target ,$(ASAN_TARGETS))
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200 $(if $(TESTS),-R '$(TESTS)')

# House style: the repo's .clang-format with the formatter pinned in tools/packages.txt, since
# another version lays out the same code differently.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i

# The game in a web page (emscripten): build-web/ holds the page, kerf.js, kerf.wasm and the content as
# kerf.data; `make serve-web` serves it on 127.0.0.1 (WEB_PORT). Debian's node needs NODE_PATH for
# emscripten's own tools.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	@tools/install-deps.sh tools/web/packages.txt
	@test -f $(WEB_BUILD)/build.ninja || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target kerf

serve-web: web
	@echo "Kerf on http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# The logic tests built with em++ under node, then the browser test: headless Chromium (Debian's) driven
# by puppeteer-core from npm plays the page on 127.0.0.1 and compares its first level with the desktop
# build's frame 300 at the same size. Screenshots in $(WEB_BUILD)/shots.
test-web: web all
	@tools/install-deps.sh tools/web/packages-test.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900
	@command -v npm >/dev/null || tools/install-deps.sh tools/web/packages-npm.txt
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@mkdir -p $(WEB_BUILD)/shots
	@rm -rf $(WEB_BUILD)/shots/desktop-saves
	xvfb-run -a -s "-screen 0 1080x1920x24" ./$(BUILD)/kerf --size 540x960 --data-dir $(WEB_BUILD)/shots/desktop-saves \
	  --screenshot $(WEB_BUILD)/shots/desktop-level1.png --at-frame 300
	node tests/web/play-test.js $(WEB_BUILD) $(WEB_BUILD)/shots $(WEB_BUILD)/shots/desktop-level1.png

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
