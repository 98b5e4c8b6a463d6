/*
 * Does set arithmetic on pixels with rectangles. Adding and subtracting both rest on difference,
 * which cuts one rectangle around another into pieces that don't overlap. Because the stored
 * rectangles stay disjoint, the area is a plain sum. The scratch list is shared working space
 * whose contents mean nothing between calls.
 */
#include "engine/sdl/pixel_region.h"

#include <algorithm>

namespace engine::sdl {

namespace {

bool isEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

} // namespace

// Cutting {3, 4, 2, 2} from {0, 0, 10, 10} gives {0, 0, 10, 4} above, {0, 6, 10, 4} below, {0, 4,
// 3, 2} left and {5, 4, 5, 2} right: 96 pixels, the 100 less the 4 cut.
void PixelRegion::difference(const SDL_Rect& from, const SDL_Rect& cut,
                             std::vector<SDL_Rect>& out) {
    SDL_Rect both{};
    if (isEmpty(from)) {
        return;
    }
    if (!SDL_IntersectRect(&from, &cut, &both)) {
        out.push_back(from);
        return;
    }
    // Full-width bands above and below the cut, then the parts left and right of it.
    if (both.y > from.y) {
        out.push_back({from.x, from.y, from.w, both.y - from.y});
    }
    if (both.y + both.h < from.y + from.h) {
        out.push_back({from.x, both.y + both.h, from.w, from.y + from.h - (both.y + both.h)});
    }
    if (both.x > from.x) {
        out.push_back({from.x, both.y, both.x - from.x, both.h});
    }
    if (both.x + both.w < from.x + from.w) {
        out.push_back({both.x + both.w, both.y, from.x + from.w - (both.x + both.w), both.h});
    }
}

void PixelRegion::add(const SDL_Rect& rect) {
    if (isEmpty(rect)) {
        return;
    }
    // Only the parts not yet in the region are added, so the rectangles never overlap.
    std::vector<SDL_Rect> pieces{rect};
    // Each stored rectangle trims what the earlier ones left over; once nothing is left, the
    // region already covered the whole rectangle.
    for (const SDL_Rect& have : rects_) {
        scratch_.clear();
        for (const SDL_Rect& piece : pieces) {
            difference(piece, have, scratch_);
        }
        pieces.swap(scratch_);
        if (pieces.empty()) {
            return;
        }
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void PixelRegion::add(const PixelRegion& other) {
    for (const SDL_Rect& r : other.rects_) {
        add(r);
    }
}

// The pieces lie inside rectangles that were already disjoint, so they stay disjoint.
void PixelRegion::subtract(const SDL_Rect& rect) {
    if (isEmpty(rect)) {
        return;
    }
    scratch_.clear();
    for (const SDL_Rect& have : rects_) {
        difference(have, rect, scratch_);
    }
    rects_.swap(scratch_);
}

void PixelRegion::collapse() {
    if (rects_.size() < 2) {
        return;
    }
    SDL_Rect box = rects_.front();
    for (const SDL_Rect& r : rects_) {
        SDL_UnionRect(&box, &r, &box);
    }
    rects_.assign(1, box);
}

int64_t PixelRegion::area() const {
    int64_t total = 0;
    for (const SDL_Rect& r : rects_) {
        // Widened before multiplying, so large rectangles don't overflow an int.
        total += static_cast<int64_t>(r.w) * r.h;
    }
    return total;
}

// Rectangles that only touch along an edge share no pixel and don't count.
bool PixelRegion::intersects(const SDL_Rect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &rect); });
}

} // namespace engine::sdl
