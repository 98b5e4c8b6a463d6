#include "engine/sdl/frame_damage.h"

#include <utility>

namespace engine::sdl {

namespace {

// Past this share of the screen, drawing it all costs no more than drawing the parts.
constexpr double kWholeShare = 0.6;
// Past this many rectangles, a region is merged into its bounding box.
constexpr size_t kMaxRects = 32;

bool sameItem(const FrameDamage::Item& a, const FrameDamage::Item& b) {
    return a.identity == b.identity && a.look == b.look;
}

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

} // namespace

const FrameDamage::Plan& FrameDamage::plan(std::vector<Item>& items, const SDL_Rect& screen,
                                           bool retained) {
    current_.swap(items);
    plan_.whole = true;
    plan_.fromBottom.clear();
    plan_.fromLayer.clear();
    plan_.layer = 0;
    if (retained && !previous_.empty()) {
        size_t prefix = 0;
        while (prefix < previous_.size() && prefix < current_.size() &&
               sameItem(previous_[prefix], current_[prefix])) {
            ++prefix;
        }
        findChanges(prefix);
        splitByLayer(prefix);
        const double screenArea = static_cast<double>(screen.w) * screen.h;
        plan_.whole = static_cast<double>(plan_.fromBottom.area()) > kWholeShare * screenArea;
    }
    // The caller's vector comes back empty but with its capacity, for the next frame.
    previous_.swap(current_);
    items.swap(current_);
    items.clear();
    return plan_;
}

// Every pixel covered by an item that came, went, changed its look or its place in the order.
void FrameDamage::findChanges(size_t prefix) {
    dirty_.clear();
    oldIndex_.clear();
    for (size_t i = prefix; i < previous_.size(); ++i) {
        oldIndex_.emplace(previous_[i].identity, i);
    }
    matched_.assign(previous_.size(), false);
    size_t lastKept = prefix; // one past the old index of the last unchanged item
    for (size_t j = prefix; j < current_.size(); ++j) {
        const Item& now = current_[j];
        auto found = oldIndex_.find(now.identity);
        if (found == oldIndex_.end() || matched_[found->second]) {
            dirty_.add(now.bounds);
            continue;
        }
        const size_t i = found->second;
        matched_[i] = true;
        if (i >= lastKept && previous_[i].look == now.look) {
            lastKept = i + 1;
            continue;
        }
        dirty_.add(previous_[i].bounds);
        dirty_.add(now.bounds);
    }
    for (size_t i = prefix; i < previous_.size(); ++i) {
        if (!matched_[i]) {
            dirty_.add(previous_[i].bounds);
        }
    }
    if (dirty_.rects().size() > kMaxRects) {
        dirty_.collapse();
    }
}

// Where no item above the unchanged prefix was drawn last time, the pixels hold the prefix
// alone: the changed items go straight on top. Elsewhere the frame is drawn again from the
// bottom.
void FrameDamage::splitByLayer(size_t prefix) {
    plan_.layer = prefix;
    for (const SDL_Rect& part : dirty_.rects()) {
        overlay_.clear();
        overlay_.add(part);
        bool gaveUp = false;
        for (size_t i = prefix; i < previous_.size() && !gaveUp; ++i) {
            SDL_Rect both{};
            if (isEmpty(previous_[i].bounds) ||
                !SDL_IntersectRect(&previous_[i].bounds, &part, &both)) {
                continue;
            }
            plan_.fromBottom.add(both);
            overlay_.subtract(both);
            gaveUp = overlay_.rects().size() > kMaxRects;
        }
        if (gaveUp) {
            plan_.fromBottom.add(part);
        } else {
            plan_.fromLayer.add(overlay_);
        }
    }
    // Merging only makes the parts drawn from the bottom larger, which is always right; the
    // parts drawn from the layer must stay exact.
    if (plan_.fromBottom.rects().size() > kMaxRects) {
        plan_.fromBottom.collapse();
    }
}

} // namespace engine::sdl
