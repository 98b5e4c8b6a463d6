#pragma once

#include "engine/component.h"

#include <vector>

namespace engine {
class Element;
}

namespace scene {

// The screens are built shown so that their texts are written at creation; this hides, before
// the first frame, those that must not be seen at launch.
class LaunchScreens : public engine::Component {
  public:
    std::vector<engine::Element*> hiddenAtLaunch;

    void start() override;
};

} // namespace scene
