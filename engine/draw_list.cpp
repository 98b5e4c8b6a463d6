#include "engine/draw_list.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

void collect(const Element& element, const Pose& parentPose, float parentAlpha,
             std::vector<DrawItem>& out) {
    if (!element.activeSelf()) {
        return;
    }
    float alpha = parentAlpha;
    if (auto* group = element.getComponent<CanvasGroup>()) {
        alpha *= group->alpha();
    }
    if (alpha <= 0.0f) {
        return;
    }
    Pose pose = element.parent() == nullptr
                    ? Pose{}
                    : parentPose.then(Pose{element.pivotInParent(), element.localRotation()});
    Rect local = element.localRect();
    Vec2 center = pose.apply(local.center());
    Vec2 size{local.width, local.height};

    for (auto& c : element.components()) {
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            DrawItem item;
            item.kind = DrawItem::Kind::Image;
            item.center = center;
            item.size = size;
            item.rotation = pose.rotation;
            item.color = withAlpha(image->color(), alpha);
            item.image = image;
            out.push_back(item);
        } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
            if (label->text().empty()) {
                continue;
            }
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            item.center = center;
            item.size = size;
            item.rotation = pose.rotation;
            item.color = withAlpha(label->color(), alpha);
            item.label = label;
            out.push_back(item);
        }
    }
    auto* scroll = element.getComponent<ScrollView>();
    bool clips = scroll != nullptr && scroll->clip;
    if (clips) {
        DrawItem push;
        push.kind = DrawItem::Kind::PushClip;
        push.clip = element.worldBounds();
        out.push_back(push);
    }
    for (size_t i = 0; i < element.childCount(); ++i) {
        collect(element.child(i), pose, alpha, out);
    }
    if (clips) {
        DrawItem pop;
        pop.kind = DrawItem::Kind::PopClip;
        out.push_back(pop);
    }
}

} // namespace

void buildDrawList(const Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    collect(engine.root(), Pose{}, 1.0f, out);
}

} // namespace engine
