#pragma once

#include "app/app_options.h"
#include "app/run_control.h"

namespace engine {
class Engine;
}

// Plays the game by itself (--autoplay), after the scene is loaded and before the first frame:
// from then on each frame may queue a tap in `run` for the frame loop to press in the next one,
// and `run` is asked to quit once the rounds are played (or with 1 when something went wrong).
void attachAutoplay(engine::Engine& engine, const AppOptions& options, RunControl& run);
