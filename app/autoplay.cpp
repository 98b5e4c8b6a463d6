#include "app/autoplay.h"

#include "engine/engine.h"
#include "engine/services.h"

void attachAutoplay(engine::Engine& engine, const AppOptions&, RunControl& run) {
    engine.services().log.error("autoplay is not available in this build");
    run.requestQuit(1);
}
