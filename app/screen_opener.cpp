#include "app/screen_opener.h"

#include "engine/engine.h"
#include "engine/services.h"

void attachScreenOpener(engine::Engine& engine, const AppOptions&, RunControl& run) {
    engine.services().log.error("opening a screen from the command line is not available in "
                                "this build");
    run.requestQuit(1);
}
