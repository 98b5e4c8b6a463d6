#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A component that takes the primary pointer. A press goes to the nearest handler on or above
// the topmost element hit; the same handler then receives drags and the release.
class PointerHandler : public Component {
  public:
    virtual void onPointerDown(Vec2 /*canvasPoint*/) {}
    virtual void onDrag(Vec2 /*canvasPoint*/) {}
    virtual void onPointerUp(Vec2 /*canvasPoint*/) {}
};

} // namespace engine
