#pragma once

#include "engine/ui/pointer_handler.h"

namespace engine {

class Element;

// A scroll view: its element is the viewport, which clips what its children draw and where
// they can be hit; `content` is moved by dragging.
class ScrollView : public PointerHandler {
  public:
    Element* content = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool clip = true;

    void onPointerDown(Vec2 canvasPoint) override;
    void onDrag(Vec2 canvasPoint) override;

  private:
    Vec2 last_;
};

} // namespace engine
