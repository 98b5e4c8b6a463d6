#pragma once

#include "app/app_options.h"
#include "app/run_control.h"

namespace engine {
class Engine;
}

// Plays the game by itself (--autoplay), after the scene is loaded and before the first frame.
void attachAutoplay(engine::Engine& engine, const AppOptions& options, RunControl& run);
