/*
 * Takes the program from its arguments to the frame loop. Each stage needs the ones before it: the
 * command line, the resources folder, the data folder, the services, the window, then the engine
 * with its scene. A stage that fails ends the program with exit code 2 when the command line or
 * configuration is to blame, otherwise 1. Autoplay and the screen opener are attached last and
 * reach the loop through one shared RunControl.
 */
#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/headless_url_opener.h"
#include "app/run_control.h"
#include "app/screen_opener.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_app.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/sdl/system_language.h"
#include "engine/sdl/system_paths.h"
#include "engine/services.h"
#include "scene/screens.h"
#include "scene/test_scene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kBadUsage = 2;
constexpr int kFailure = 1;

// Returns the code it was given, so main can report and leave in one statement.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "dominoes: %s\n", message.c_str());
    return code;
}

// Everything the components reach; "" or what went wrong, with the exit code to use.
std::string setUpServices(engine::Services& services, const AppOptions& options,
                          const std::string& resourcesRoot, const std::string& dataFolder,
                          int& exitCode) {
    // Set ahead of each stage, so that an early return carries the right code: 2 for a bad
    // configuration, 1 from there on. The caller reads it only when there is an error.
    exitCode = kBadUsage;
    std::string error = loadConfiguration(services.config, resourcesRoot, options.configPath);
    if (!error.empty()) {
        return error;
    }
    exitCode = kFailure;
    namespace fs = std::filesystem;
    services.log.openFile((fs::path(dataFolder) / "dominoes.log").string());
    services.reachability.setMode(engine::Reachability::modeFromConfig(services.config));
    services.language = engine::SystemLanguage(
        options.language.empty() ? engine::sdl::detectSystemLanguage() : options.language);
    // Without the option the generator keeps the seed it already has.
    if (options.seed) {
        services.random.seed(*options.seed);
    }
    // Has to exist before the resources, which are built on a reference to it.
    services.images = std::make_unique<engine::sdl::SdlImageLoader>();
    services.resources =
        std::make_unique<engine::Resources>(services.log, *services.images, resourcesRoot);
    services.settings = std::make_unique<engine::Settings>(
        services.log, (fs::path(dataFolder) / "settings.json").string());
    services.http = std::make_unique<engine::Http>();
    // Headless runs get the opener that records and logs an address instead of opening it.
    if (options.headless) {
        services.urlOpener = std::make_unique<HeadlessUrlOpener>(services.log);
    } else {
        services.urlOpener = std::make_unique<engine::SystemUrlOpener>(services.log);
    }
    return "";
}

engine::sdl::SdlAppOptions windowOptions(const AppOptions& options,
                                         const std::string& resourcesRoot) {
    engine::sdl::SdlAppOptions window;
    window.headless = options.headless;
    window.realtime = options.realtime;
    // With --screen the frame count starts when that screen is reached (the opener counts).
    window.frames = options.screen.empty() ? options.frames : std::nullopt;
    window.screenshotPath = options.screenshotPath;
    // Headless frames default to the reference resolution, windows to something that fits.
    window.windowWidth = options.windowWidth.value_or(options.headless ? 1920 : 1280);
    window.windowHeight = options.windowHeight.value_or(options.headless ? 1080 : 720);
    window.fontFolder = resourcesRoot + "/fonts";
    window.frameTimesPath = options.frameTimesPath;
    return window;
}

} // namespace

int main(int argc, char** argv) {
    CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        return fail(kBadUsage, parsed.error);
    }
    const AppOptions& options = parsed.options;
    // Comes after the error check, so "--help" beside an unknown flag still gives the error, but
    // before the resources are looked for, so help works without them.
    if (options.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }

    std::string program = engine::sdl::executablePath("dominoes");
    // argv[0] stands in when the system does not tell the program's path.
    auto resourcesRoot = engine::Resources::locate(program.empty() ? argv[0] : program);
    if (!resourcesRoot) {
        // Only picks the message: a variable that is set but empty counts as not set.
        if (const char* chosen = std::getenv("DOMINOES_RESOURCES"); chosen && *chosen) {
            return fail(kFailure, std::string("the resources folder ") + chosen +
                                      " (from DOMINOES_RESOURCES) does not exist or holds no "
                                      "config folder");
        }
        return fail(kFailure, "cannot find the resources folder next to " + program +
                                  " or in its share/dominoes (set DOMINOES_RESOURCES)");
    }
    if (std::string error = checkTileImages(*resourcesRoot); !error.empty()) {
        return fail(kFailure, error);
    }
    std::string dataFolder =
        options.dataDir.empty() ? engine::sdl::userDataFolder() : options.dataDir;
    if (std::string error = prepareDataFolder(dataFolder); !error.empty()) {
        // A folder the user named is bad usage, code 2; trouble with the default one is a run-time
        // failure, code 1.
        return fail(options.dataDir.empty() ? kFailure : kBadUsage, "--data-dir: " + error);
    }

    engine::Services services;
    int exitCode = 0;
    if (std::string error = setUpServices(services, options, *resourcesRoot, dataFolder, exitCode);
        !error.empty()) {
        return fail(exitCode, error);
    }
    // The seed is logged even if the user gave none, so that a later run can be given the same one
    // with --seed.
    services.log.info("dominoes: resources " + *resourcesRoot + ", data " + dataFolder +
                      ", language '" + services.language.code() + "', seed " +
                      std::to_string(services.random.seedInUse()));

    engine::sdl::SdlApp app(windowOptions(options, *resourcesRoot), services.log);
    // The window is opened before the engine is made, as the engine takes its canvas size from it.
    if (std::string error = app.open(); !error.empty()) {
        services.log.error(error);
        return kFailure;
    }
    engine::Engine engine(services, app.canvasSize());
    // The parser refuses --test-scene together with --autoplay or --screen, so what is attached
    // below gets the main scene.
    if (options.testScene) {
        scene::buildTestScene(engine);
    } else {
        scene::buildMainScene(engine);
    }
    engine.loadScene();

    // Must outlive the loop: the attached parts are handed it by reference, and the callback below
    // reads it through one.
    RunControl run;
    if (options.autoplay) {
        attachAutoplay(engine, options, run);
    }
    if (!options.screen.empty()) {
        attachScreenOpener(engine, options, run);
    }
    // The callback passes on what was asked for through run: to quit and with which code, a
    // screenshot, or a pointer for the next frame. The loop's result becomes the exit code of the
    // program.
    return app.run(engine, [&run] {
        return engine::sdl::FrameRequests{run.quitRequested(), run.exitCode(),
                                          run.takeScreenshotRequest(), run.takeQueuedPointer()};
    });
}
