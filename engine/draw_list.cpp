/*
 * Flattens the element tree into a list of draw items in painting order. The walk starts at the
 * root with full opacity and goes depth-first, adding an element's own graphics before its
 * children, so children land on top. Opacity multiplies on the way down, and a clipping scroll
 * view wraps its children in a PushClip and PopClip pair. Items hold plain pointers to the Image
 * and Label components, so a list must not be used after those are destroyed.
 */
#include "engine/draw_list.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

void addImage(const Image& image, Vec2 center, Vec2 size, float rotation, float alpha,
              std::vector<DrawItem>& out) {
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.center = center;
    item.size = size;
    item.rotation = rotation;
    item.color = withAlpha(image.color(), alpha);
    item.image = &image;
    out.push_back(item);
}

void addText(const Label& label, Vec2 center, Vec2 size, float rotation, float alpha,
             std::vector<DrawItem>& out) {
    if (label.text().empty()) {
        return;
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.center = center;
    item.size = size;
    item.rotation = rotation;
    item.color = withAlpha(label.color(), alpha);
    item.label = &label;
    out.push_back(item);
}

// Images and labels in the order of the element's components.
void addGraphics(const Element& element, float alpha, std::vector<DrawItem>& out) {
    const Image* image = element.getComponent<Image>();
    const Label* label = element.getComponent<Label>();
    if (image == nullptr && label == nullptr) {
        return;
    }
    // The element's pose is the parent's pose then its own: computed (and kept) top-down.
    Pose pose = element.worldPose();
    Rect local = element.localRect();
    Vec2 center = pose.apply(local.center());
    Vec2 size{local.width, local.height};
    float rotation = pose.rotation;
    // With a single graphic the pointer found above is enough. A mix or a duplicate needs the walk
    // over the components, because getComponent gives just the first of a type and says nothing of
    // their order.
    bool several = (image != nullptr && label != nullptr) ||
                   element.hasSeveralComponents<Image>() || element.hasSeveralComponents<Label>();
    if (!several) {
        if (image != nullptr) {
            addImage(*image, center, size, rotation, alpha, out);
        } else {
            addText(*label, center, size, rotation, alpha, out);
        }
        return;
    }
    for (auto& c : element.components()) {
        if (auto* each = dynamic_cast<const Image*>(c.get())) {
            addImage(*each, center, size, rotation, alpha, out);
        } else if (auto* text = dynamic_cast<const Label*>(c.get())) {
            addText(*text, center, size, rotation, alpha, out);
        }
    }
}

void collect(const Element& element, float parentAlpha, std::vector<DrawItem>& out) {
    if (!element.activeSelf()) {
        return;
    }
    float alpha = parentAlpha;
    if (auto* group = element.getComponent<CanvasGroup>()) {
        alpha *= group->alpha();
    }
    // Opacity is a product, so 0.5 inside 0.5 gives 0.25, and at 0 nothing below can show: the
    // whole subtree is skipped.
    if (alpha <= 0.0f) {
        return;
    }
    addGraphics(element, alpha, out);
    auto* scroll = element.getComponent<ScrollView>();
    bool clips = scroll != nullptr && scroll->clip;
    if (clips) {
        DrawItem push;
        push.kind = DrawItem::Kind::PushClip;
        // Pushed after the element's own graphics, which are therefore not clipped by it. A
        // rotated view clips to the box around its corners.
        push.clip = element.worldBounds();
        out.push_back(push);
    }
    for (size_t i = 0; i < element.childCount(); ++i) {
        collect(element.child(i), alpha, out);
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
    collect(engine.root(), 1.0f, out);
}

} // namespace engine
