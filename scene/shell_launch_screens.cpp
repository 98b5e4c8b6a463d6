/*
 * Deactivates each listed screen when the component starts, passing over null entries such as an
 * absent play screen.
 */
#include "scene/shell_launch_screens.h"

#include "engine/element.h"

namespace scene {

void LaunchScreens::start() {
    for (engine::Element* screen : hiddenAtLaunch) {
        if (screen != nullptr) {
            screen->setActive(false);
        }
    }
}

} // namespace scene
