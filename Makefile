# Thin wrapper over CMake presets. `make run` plays, `make test` runs the suite.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
EXE := $(BUILD_DIR)/blobroad
ARGS ?=

.PHONY: all deps configure build run test bench sounds asan fuzz soak clean format

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# In a window when there is a display. Without one (and without ARGS) the built-in player plays
# level 1 headless and the home screen, the play and the result are written as PNGs to
# build/screenshots/ (scripts/demo.sh). With ARGS the game runs with them as given.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || [ -n "$(ARGS)" ]; then \
	  $(EXE) $(ARGS); \
	else \
	  echo "No display found: the built-in player plays level 1 headless."; \
	  bash scripts/demo.sh $(EXE); \
	fi

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/blobroad_bench

# Re-synthesizes every sound into content/sounds (apps/soundgen; the same bytes every run).
sounds: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target blobroad_soundgen
	@$(BUILD_DIR)/blobroad_soundgen content/sounds

# Mesa's GL driver leaves allocations behind after it is unloaded, which LeakSanitizer reports
# from an unknown module; the GL tests run with leak detection off, everything else with it on.
GL_TESTS := RendererTest|CameraFramingRenderTest|UiPassTest|DevPanelTest|SuccessScreenDrawsTheCountedScore|AScreenshotThatIsNotWrittenFailsTheRun|BlobroadWindowTest|RendererFrameTest|JumpEmojiRenderTest|LandscapeLayoutTest|WithNoDisplayARunSaysSoOnce|ParticleEffectsRenderTest|ItemsRenderTest|SpinnerRenderTest|SceneEffectsRenderTest|BodyLookRenderTest|SettingsPanelRenderTest|AWindowWithNoSoundDeviceWarnsOnceAndPlaysOn|WorldRenderTest
asan:
	@$(MAKE) build PRESET=asan
	@cd build/asan && ctest --output-on-failure -j $(JOBS) -E '$(GL_TESTS)'
	@cd build/asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '$(GL_TESTS)'

# The fuzz targets (fuzz/), built with clang into build/fuzz with the engine and game libraries
# instrumented, each run once over its seed corpus; with FUZZ_SECONDS=N each fuzzes N seconds and
# its executions and coverage are printed. FUZZ_JOBS=N runs N processes per target. Any crash or
# sanitizer report fails, naming the target and its input (scripts/fuzz.sh).
FUZZ_SECONDS ?=
FUZZ_JOBS ?= 1
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target blobroad_fuzz
	@FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/fuzz.sh build/fuzz/bin $(FUZZ_SECONDS)

# Long soaks, not run in CI (about an hour in full): 1,000 built-in plays on the Release and ASan
# builds with their memory, kill -9 trials on one data folder, random pointer scripts
# (scripts/soak.sh; docs/reliability.md). SOAK_PARTS picks parts (plays kill input); the other
# knobs (SOAK_PLAYS=N for a quick run, SOAK_KILLS, SOAK_SCRIPTS, ...) are read from the environment.
soak:
	@$(MAKE) build
	@$(MAKE) build PRESET=asan
	@bash scripts/soak.sh $(SOAK_PARTS)

format:
	@find apps engine game tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build
