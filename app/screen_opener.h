#pragma once

#include "app/app_options.h"
#include "app/run_control.h"

namespace engine {
class Engine;
}

// Opens the screen named by --screen, after the scene is loaded and before the first frame.
void attachScreenOpener(engine::Engine& engine, const AppOptions& options, RunControl& run);
