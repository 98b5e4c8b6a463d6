#include "engine/sdl/frame_damage.h"

#include <utility>

namespace engine::sdl {

namespace {

// Past this share of the screen, drawing it all costs no more than drawing the parts.
constexpr double kWholeShare = 0.6;
// Past this many rectangles, a region is merged into its bounding box.
constexpr size_t kMaxRects = 96;

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

} // namespace

const FrameDamage::Plan& FrameDamage::plan(std::vector<Item>& items, const SDL_Rect& screen,
                                           bool retained) {
    current_.swap(items);
    plan_.whole = true;
    plan_.changedOnTop.clear();
    plan_.fromBottom.clear();
    for (Item& item : current_) {
        item.changed = true;
    }
    if (retained && !previous_.empty()) {
        compare();
        const double screenArea = static_cast<double>(screen.w) * screen.h;
        plan_.whole = static_cast<double>(plan_.fromBottom.area()) > kWholeShare * screenArea;
    }
    // The caller's vector comes back empty but with its capacity, for the next frame.
    previous_.swap(current_);
    items.swap(current_);
    items.clear();
    return plan_;
}

void FrameDamage::compare() {
    oldIndex_.clear();
    for (size_t i = 0; i < previous_.size(); ++i) {
        oldIndex_.emplace(previous_[i].identity, i);
    }
    // Unchanged: the same look, and still in the same order as the other unchanged items.
    oldKept_.assign(previous_.size(), false);
    size_t nextOld = 0;
    for (Item& now : current_) {
        auto found = oldIndex_.find(now.identity);
        if (found == oldIndex_.end()) {
            continue;
        }
        const size_t i = found->second;
        if (i >= nextOld && !oldKept_[i] && previous_[i].look == now.look) {
            oldKept_[i] = true;
            nextOld = i + 1;
            now.changed = false;
        }
    }
    // Pixels an item that went or changed used to cover hold what must be taken away.
    for (size_t i = 0; i < previous_.size(); ++i) {
        if (!oldKept_[i]) {
            plan_.fromBottom.add(previous_[i].bounds);
        }
    }
    // Changed items go on top of the kept pixels, unless an unchanged item lies over them.
    for (size_t j = 0; j < current_.size(); ++j) {
        const Item& changed = current_[j];
        if (!changed.changed || isEmpty(changed.bounds)) {
            continue;
        }
        plan_.changedOnTop.add(changed.bounds);
        for (size_t k = j + 1; k < current_.size(); ++k) {
            SDL_Rect both{};
            if (!current_[k].changed &&
                SDL_IntersectRect(&current_[k].bounds, &changed.bounds, &both)) {
                plan_.fromBottom.add(both);
            }
        }
        if (plan_.fromBottom.rects().size() > kMaxRects) {
            // A larger part drawn from the bottom is always right.
            plan_.fromBottom.collapse();
        }
    }
    if (plan_.fromBottom.rects().size() > kMaxRects) {
        plan_.fromBottom.collapse();
    }
    if (plan_.changedOnTop.rects().size() > kMaxRects) {
        plan_.changedOnTop.collapse();
    }
}

} // namespace engine::sdl
