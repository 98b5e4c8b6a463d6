/*
 * Paints a list of images, labels and clip marks, given in canvas coordinates, through an SDL
 * renderer. draw() first describes the items as pixel bounds, looks and covered rectangles, gets a
 * plan from damage_, and then paints the whole frame or only the planned parts. Painting parts
 * relies on the previous frame's pixels, so it needs the software renderer, an unchanged size and
 * scale, and no invalidate() since. The drawing methods look up described items through
 * itemOfEntry_ and covers_, so describe() has to run before them for the same list.
 */
#include "engine/sdl/sdl_renderer.h"

#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::sdl {

namespace {

SDL_FPoint toPixelPoint(Vec2 canvas, const CanvasScaler& scaler) {
    Vec2 p = scaler.toPixels(canvas);
    return {p.x, p.y};
}

// Canvas rotation is counter-clockwise with y up; SDL turns clockwise with y down.
double sdlAngle(float canvasDegrees) {
    return -static_cast<double>(canvasDegrees);
}

Vec2 rotate(Vec2 v, float degrees) {
    float r = toRadians(degrees);
    float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Pixels that a rectangle of `size` (pixels) centred on `centre`, turned by `degrees`, may
// touch: its bounding box with a margin for rounding and smoothed edges.
SDL_Rect pixelBounds(SDL_FPoint centre, Vec2 size, float degrees) {
    constexpr int kMargin = 2;
    Vec2 half{size.x / 2, size.y / 2};
    // Two corners are enough, as the other two are their mirror images through the centre. The
    // angle is negated because y points down in pixels. A size of 100 by 40 turned by 90 degrees
    // gives corners (20, -50) and (-20, -50), so the box reaches 20 sideways and 50 up and down.
    Vec2 a = rotate({half.x, half.y}, -degrees), b = rotate({half.x, -half.y}, -degrees);
    float extentX = std::max(std::fabs(a.x), std::fabs(b.x));
    float extentY = std::max(std::fabs(a.y), std::fabs(b.y));
    int left = static_cast<int>(std::floor(centre.x - extentX)) - kMargin;
    int top = static_cast<int>(std::floor(centre.y - extentY)) - kMargin;
    int right = static_cast<int>(std::ceil(centre.x + extentX)) + kMargin;
    int bottom = static_cast<int>(std::ceil(centre.y + extentY)) + kMargin;
    return {left, top, right - left, bottom - top};
}

// Canvas y points up, so the clip's upper edge is y + height. Edges are rounded outwards to keep
// partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a width of 11.
SDL_Rect clipToPixels(const Rect& clip, const CanvasScaler& scaler) {
    Vec2 topLeft = scaler.toPixels({clip.x, clip.y + clip.height});
    Vec2 bottomRight = scaler.toPixels({clip.x + clip.width, clip.y});
    SDL_Rect rect{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                  0, 0};
    rect.w = static_cast<int>(std::ceil(bottomRight.x)) - rect.x;
    rect.h = static_cast<int>(std::ceil(bottomRight.y)) - rect.y;
    return rect;
}

// Without an overlap the result is all zeros, so a clip nested in an empty one stays empty and
// tests for w > 0 hold.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &both)) {
        return {0, 0, 0, 0};
    }
    return both;
}

Rect asRect(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

// Marks list entries without a description (the clip marks), and in drawing_ that no item is being
// drawn. As the largest size_t it also fails every bounds check against covers_.
constexpr size_t kNoItem = static_cast<size_t>(-1);

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, FontSet& fonts)
    : renderer_(&renderer), fonts_(&fonts), textures_(std::make_unique<TextureCache>(renderer)),
      texts_(std::make_unique<TextCache>(renderer, fonts)),
      discs_(std::make_unique<DiscCache>(renderer)),
      fitted_(std::make_unique<FittedImageCache>(renderer)),
      strips_(std::make_unique<FillStripCache>(renderer)) {
    SDL_RendererInfo info{};
    // Only the software renderer is counted on to keep the last frame's pixels. If the query
    // fails, retains_ is false and each frame is painted whole.
    retains_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlRenderer::forgetTextures() {
    textures_ = std::make_unique<TextureCache>(*renderer_);
    texts_ = std::make_unique<TextCache>(*renderer_, *fonts_);
    discs_ = std::make_unique<DiscCache>(*renderer_);
    fitted_ = std::make_unique<FittedImageCache>(*renderer_);
    strips_ = std::make_unique<FillStripCache>(*renderer_);
    invalidate();
}

size_t SdlRenderer::textureBytes() const {
    std::unordered_set<const Texture*> pictures;
    return textures_->bytesHeld(pictures) + fitted_->bytesHeld(pictures) + texts_->bytesHeld() +
           discs_->bytesHeld() + strips_->bytesHeld();
}

void SdlRenderer::draw(const std::vector<DrawItem>& items, const CanvasScaler& scaler) {
    describe(items, scaler);
    const bool sameFrame = lastWidth_ == scaler.pixelWidth() &&
                           lastHeight_ == scaler.pixelHeight() && lastScale_ == scaler.scale();
    const SDL_Rect screen{0, 0, scaler.pixelWidth(), scaler.pixelHeight()};
    // Parts may be repainted only over a frame of the same size and scale that is still there;
    // otherwise the plan is told that nothing is retained.
    const FrameDamage::Plan& plan =
        damage_.plan(described_, screen, retains_ && retainedValid_ && sameFrame);
    if (plan.whole) {
        drawItems(items, scaler, nullptr, 0, true);
    } else {
        for (const SDL_Rect& part : plan.changedOnTop.rects()) {
            drawItems(items, scaler, &part, 0, false, true);
        }
        for (const SDL_Rect& part : plan.fromBottom.rects()) {
            drawItems(items, scaler, &part, 0, true);
        }
    }
    retainedValid_ = true;
    lastWidth_ = scaler.pixelWidth();
    lastHeight_ = scaler.pixelHeight();
    lastScale_ = scaler.scale();
    // The last part's region and clip must not limit what is drawn after this call.
    inRegion_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Pictures that the game no longer holds are freed now and then, not every frame.
    if (++framesDrawn_ % 300 == 0) {
        textures_->dropExpired();
        fitted_->dropExpired();
    }
}

// Walks the list once with a clip stack. Clip marks get no description, so the list push, image,
// pop, text gives itemOfEntry_ = none, 0, none, 1. described_ and covers_ grow together and share
// that index. clips_ is only borrowed as the stack; drawItems() builds its own.
void SdlRenderer::describe(const std::vector<DrawItem>& items, const CanvasScaler& scaler) {
    described_.clear();
    covers_.clear();
    itemOfEntry_.assign(items.size(), kNoItem);
    std::vector<SDL_Rect>& stack = clips_;
    stack.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        switch (item.kind) {
        case DrawItem::Kind::PushClip: {
            SDL_Rect rect = clipToPixels(item.clip, scaler);
            stack.push_back(stack.empty() ? rect : intersection(stack.back(), rect));
            break;
        }
        case DrawItem::Kind::PopClip:
            if (!stack.empty()) {
                stack.pop_back();
            }
            break;
        default:
            itemOfEntry_[i] = described_.size();
            const SDL_Rect* clip = stack.empty() ? nullptr : &stack.back();
            described_.push_back(describeItem(item, clip, scaler));
            covers_.push_back(coverOf(item, clip, scaler));
            described_.back().listIndex = i;
            break;
        }
    }
    stack.clear();
}

// The plan knows an item only by this description, so a property that alters its pixels has to be
// put in here, or a change of it can go unnoticed. Items that paint nothing keep their default
// bounds.
FrameDamage::Item SdlRenderer::describeItem(const DrawItem& item, const SDL_Rect* clip,
                                            const CanvasScaler& scaler) {
    FrameDamage::Item described;
    FrameDamage::Look& look = described.look;
    look.kind = static_cast<int>(item.kind);
    look.center = item.center;
    look.size = item.size;
    look.rotation = item.rotation;
    look.color = item.color;
    if (clip != nullptr) {
        look.clip = asRect(*clip);
    }
    bool drawsSomething = item.color.a != 0;
    SDL_Rect bounds{0, 0, 0, 0};
    if (item.kind == DrawItem::Kind::Image && item.image != nullptr) {
        described.identity = item.image;
        look.picture = item.image->sprite().texture.get();
        look.source = item.image->sprite().source;
        look.cornerRadius = item.image->cornerRadius();
        bounds = pixelBounds(toPixelPoint(item.center, scaler), item.size * scaler.scale(),
                             item.rotation);
    } else if (item.kind == DrawItem::Kind::Text && item.label != nullptr) {
        described.identity = item.label;
        const Label& label = *item.label;
        look.text = label.text();
        // Font size and wrap width are rounded just as in placeText(), so that the look changes
        // when the text picture does.
        look.fontPixels = static_cast<int>(std::lround(label.fontSize() * scaler.scale()));
        look.wrapWidth = std::max(0, static_cast<int>(std::lround(item.size.x * scaler.scale())));
        look.align = static_cast<int>(label.align());
        look.bold = label.bold();
        drawsSomething = drawsSomething && !label.text().empty();
        if (drawsSomething) {
            // The bounds come from the rendered text, which need not have the size of the label's
            // box.
            TextPlace place = placeText(item, scaler);
            const SDL_FRect& d = place.destination;
            bounds = pixelBounds({d.x + d.w / 2, d.y + d.h / 2}, {d.w, d.h}, item.rotation);
        }
    } else {
        drawsSomething = false;
    }
    if (drawsSomething) {
        const SDL_Rect screen{0, 0, scaler.pixelWidth(), scaler.pixelHeight()};
        bounds = intersection(bounds, clip != nullptr ? intersection(*clip, screen) : screen);
        described.bounds = bounds;
    }
    return described;
}

namespace {

// The whole pixels an upright item covers; shared by drawing and by the cover test, which must
// agree to the pixel.
SDL_Rect uprightPixelRect(const DrawItem& item, const CanvasScaler& scaler) {
    // Rounds the edges and not the size, so that neighbours meet without a gap or overlap: edges
    // 10.4 and 20.6 give 10 and 21, a width of 11, and an item that begins at 20.6 begins at pixel
    // 21.
    Vec2 topLeft =
        scaler.toPixels({item.center.x - item.size.x / 2, item.center.y + item.size.y / 2});
    Vec2 bottomRight =
        scaler.toPixels({item.center.x + item.size.x / 2, item.center.y - item.size.y / 2});
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    const int width = static_cast<int>(std::lround(bottomRight.x)) - left;
    const int height = static_cast<int>(std::lround(bottomRight.y)) - top;
    return {left, top, width, height};
}

} // namespace

// The area where this item surely hides everything below it. Only an opaque, upright image without
// a texture counts, since a picture may have see-through pixels; for the rest both rectangles stay
// empty.
SdlRenderer::Cover SdlRenderer::coverOf(const DrawItem& item, const SDL_Rect* clip,
                                        const CanvasScaler& scaler) const {
    Cover cover;
    if (item.kind != DrawItem::Kind::Image || item.image == nullptr || item.color.a != 255 ||
        item.image->sprite().texture || normalizeDegrees(item.rotation) != 0.0f) {
        return cover;
    }
    const SDL_Rect pixels = uprightPixelRect(item, scaler);
    const int left = pixels.x, top = pixels.y, width = pixels.w, height = pixels.h;
    if (width <= 0 || height <= 0) {
        return cover;
    }
    const int radius =
        std::clamp(static_cast<int>(std::lround(item.image->cornerRadius() * scaler.scale())), 0,
                   std::min(width, height) / 2);
    // Two rectangles that leave out the rounded corners. At (0, 0) with 100 by 60 pixels and
    // radius 10, the band is {0, 10, 100, 40} and the column {10, 0, 80, 60}. The radius limit of
    // half the shorter side keeps both from going negative.
    cover.band = {left, top + radius, width, height - 2 * radius};
    cover.column = {left + radius, top, width - 2 * radius, height};
    if (clip != nullptr) {
        cover.band = intersection(cover.band, *clip);
        cover.column = intersection(cover.column, *clip);
    }
    return cover;
}

// Searches from the top item down for one whose band or column alone contains the area, and
// returns its list index; painting can begin there. List indices rise with k, so the search ends
// at the first one below `from`. With no such item the answer is `from`.
size_t SdlRenderer::firstVisible(const SDL_Rect& area, size_t from) const {
    auto contains = [&area](const SDL_Rect& outer) {
        return outer.w > 0 && outer.h > 0 && area.x >= outer.x && area.y >= outer.y &&
               area.x + area.w <= outer.x + outer.w && area.y + area.h <= outer.y + outer.h;
    };
    const auto& drawn = damage_.items();
    for (size_t k = std::min(drawn.size(), covers_.size()); k-- > 0;) {
        if (drawn[k].listIndex < from) {
            break;
        }
        if (contains(covers_[k].band) || contains(covers_[k].column)) {
            return drawn[k].listIndex;
        }
    }
    return from;
}

// Paints the items from `from` on, within `region` or over the whole frame when it is null.
// `clear` lays the table colour down first; `changedOnly` paints just the changed items over the
// pixels already there.
void SdlRenderer::drawItems(const std::vector<DrawItem>& items, const CanvasScaler& scaler,
                            const SDL_Rect* region, size_t from, bool clear, bool changedOnly) {
    clips_.clear();
    inRegion_ = region != nullptr;
    if (inRegion_) {
        region_ = *region;
    }
    // Nothing under an opaque item that covers the whole area shows.
    const SDL_Rect area =
        inRegion_ ? region_ : SDL_Rect{0, 0, scaler.pixelWidth(), scaler.pixelHeight()};
    // A changed-only pass does not jump to a covering item: that item may be unchanged and would
    // not be painted again.
    const size_t start = changedOnly ? from : firstVisible(area, from);
    if (start != from) {
        from = start;
        // The covering item fills the whole area itself, so the table colour would not show.
        clear = false;
    }
    // The clipping in force at `from`.
    for (size_t i = 0; i < from && i < items.size(); ++i) {
        if (items[i].kind == DrawItem::Kind::PushClip) {
            // The clips are only tracked here; applyClip() below hands the final state to SDL
            // once.
            pushClip(items[i].clip, scaler, false);
        } else if (items[i].kind == DrawItem::Kind::PopClip) {
            popClip(false);
        }
    }
    SDL_SetRenderDrawColor(renderer_, kTableColor.r, kTableColor.g, kTableColor.b, kTableColor.a);
    if (clear) {
        SDL_RenderSetClipRect(renderer_, inRegion_ ? &region_ : nullptr);
        // SDL_RenderClear ignores the clip rectangle and would wipe the retained pixels around the
        // region, so a region is filled instead, without blending.
        if (inRegion_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &region_);
        } else {
            SDL_RenderClear(renderer_);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    applyClip();
    const auto& drawn = damage_.items();
    for (size_t i = from; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.kind == DrawItem::Kind::PushClip) {
            pushClip(item.clip, scaler);
            continue;
        }
        if (item.kind == DrawItem::Kind::PopClip) {
            popClip();
            continue;
        }
        if (inRegion_) {
            size_t index = itemOfEntry_[i];
            if (index == kNoItem || index >= drawn.size() ||
                !SDL_HasIntersection(&drawn[index].bounds, &region_) ||
                (changedOnly && !drawn[index].changed)) {
                continue;
            }
        }
        // For fillUncovered(): which item is being painted, and whether all the items above it in
        // this area follow in the same pass.
        drawing_ = itemOfEntry_[i];
        drawingAll_ = !changedOnly;
        if (item.kind == DrawItem::Kind::Image) {
            drawImage(item, scaler);
        } else {
            drawText(item, scaler);
        }
    }
    drawing_ = kNoItem;
}

// Tries the cheapest way first: plain fills for an image without a texture, then a copy already
// fitted to its pixel size, and last a scaled or turned copy of the full picture.
void SdlRenderer::drawImage(const DrawItem& item, const CanvasScaler& scaler) {
    if (item.image == nullptr || item.color.a == 0) {
        return;
    }
    const Sprite& sprite = item.image->sprite();
    if (!sprite.texture) {
        if (normalizeDegrees(item.rotation) == 0.0f) {
            drawUprightColorRect(item, item.image->cornerRadius(), scaler);
        } else {
            drawColorRect(item, item.image->cornerRadius(), scaler);
        }
        return;
    }
    if (drawFitted(item, scaler)) {
        return;
    }
    SDL_Texture* texture = textures_->get(sprite.texture);
    if (texture == nullptr) {
        return;
    }
    // The texture is shared by all items showing this picture and keeps the last colour and alpha
    // set, so both are set before each copy.
    SDL_SetTextureColorMod(texture, item.color.r, item.color.g, item.color.b);
    SDL_SetTextureAlphaMod(texture, item.color.a);
    SDL_FPoint centre = toPixelPoint(item.center, scaler);
    float w = item.size.x * scaler.scale();
    float h = item.size.y * scaler.scale();
    SDL_FRect destination{centre.x - w / 2, centre.y - h / 2, w, h};
    // A sprite's source rectangle is in the picture's pixels, from its top-left corner.
    SDL_Rect source{static_cast<int>(sprite.source.x), static_cast<int>(sprite.source.y),
                    static_cast<int>(sprite.source.width), static_cast<int>(sprite.source.height)};
    const SDL_Rect* sourcePart = sprite.source.width > 0 ? &source : nullptr;
    copy(texture, sourcePart, destination, item.rotation);
}

// Software rendering fills triangles pixel by pixel through a slow general path, so an upright
// rectangle is filled as plain rectangles and only its corners are triangles.
bool SdlRenderer::drawFitted(const DrawItem& item, const CanvasScaler& scaler) {
    // Handles only quarter turns, within a thousandth of a degree. False means that nothing was
    // drawn and the caller has to use the general copy.
    float angle = normalizeDegrees(item.rotation);
    int quarterTurns = static_cast<int>(std::lround(angle / 90.0f));
    if (std::fabs(angle - 90.0f * quarterTurns) > 1e-3f) {
        return false;
    }
    // Brings the turns into 0 to 3: -1, for -90 degrees, becomes 3, and 4 becomes 0.
    quarterTurns &= 3;
    const int width = static_cast<int>(std::lround(item.size.x * scaler.scale()));
    const int height = static_cast<int>(std::lround(item.size.y * scaler.scale()));
    const Sprite& sprite = item.image->sprite();
    // The tint is part of the lookup but alpha is not; it is set on the texture below, so a fade
    // does not ask for a new picture at each step.
    const uint32_t tint =
        (uint32_t{item.color.r} << 16) | (uint32_t{item.color.g} << 8) | item.color.b;
    SDL_Texture* texture =
        fitted_->get(sprite.texture, sprite.source, width, height, quarterTurns, tint);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureAlphaMod(texture, item.color.a);
    const bool sideways = quarterTurns % 2 == 1;
    // The copy below does not turn anything, so an odd quarter turn swaps the sides: an item of 40
    // by 60 pixels lands on 60 by 40.
    const int onScreenWidth = sideways ? height : width;
    const int onScreenHeight = sideways ? width : height;
    SDL_FPoint centre = toPixelPoint(item.center, scaler);
    SDL_Rect destination{static_cast<int>(std::lround(centre.x - onScreenWidth / 2.0f)),
                         static_cast<int>(std::lround(centre.y - onScreenHeight / 2.0f)),
                         onScreenWidth, onScreenHeight};
    SDL_RenderCopy(renderer_, texture, nullptr, &destination);
    return true;
}

// The table under the board, the frame under the table: most of a big panel is painted over
// by the ones drawn after it, and filling those pixels twice costs time for nothing.
void SdlRenderer::fillUncovered(const SDL_Rect* body, int count) {
    constexpr size_t kMaxParts = 24;
    // Leaving pixels out is right only if the items above are painted in this pass. A changed-only
    // pass does not promise that, so there the whole body is filled.
    if (!drawingAll_ || drawing_ >= covers_.size()) {
        SDL_RenderFillRects(renderer_, body, count);
        return;
    }
    visible_.clear();
    for (int i = 0; i < count; ++i) {
        visible_.add(body[i]);
    }
    // Only later items can hide this one. Their covers are already cut to their clips, so nothing
    // that will stay visible is taken away.
    for (size_t k = drawing_ + 1; k < covers_.size() && !visible_.empty(); ++k) {
        for (const SDL_Rect& cover : {covers_[k].band, covers_[k].column}) {
            if (cover.w > 0 && cover.h > 0 && visible_.intersects(cover)) {
                visible_.subtract(cover);
            }
        }
        // Many small pieces cost more than they save. Filling the whole body is also correct,
        // since the later items paint over it.
        if (visible_.rects().size() > kMaxParts) {
            SDL_RenderFillRects(renderer_, body, count);
            return;
        }
    }
    if (!visible_.empty()) {
        SDL_RenderFillRects(renderer_, visible_.rects().data(),
                            static_cast<int>(visible_.rects().size()));
    }
}

// Copies each quarter of a disc of diameter 2r into its corner. With left 20, width 100 and r = 8,
// the top right quarter goes from x = 8 in the disc to x = 20 + 100 - 8 = 112. False, with nothing
// drawn, if there is no disc texture.
bool SdlRenderer::drawDiscCorners(int left, int top, int width, int height, int radius,
                                  Color color) {
    SDL_Texture* disc = discs_->disc(radius, color);
    if (disc == nullptr) {
        return false;
    }
    SDL_SetTextureAlphaMod(disc, color.a);
    const int r = radius;
    const SDL_Rect quarters[4][2] = {
        {{0, 0, r, r}, {left, top, r, r}},
        {{r, 0, r, r}, {left + width - r, top, r, r}},
        {{0, r, r, r}, {left, top + height - r, r, r}},
        {{r, r, r, r}, {left + width - r, top + height - r, r, r}},
    };
    for (const auto& [source, destination] : quarters) {
        SDL_RenderCopy(renderer_, disc, &source, &destination);
    }
    return true;
}

void SdlRenderer::drawUprightColorRect(const DrawItem& item, float cornerRadius,
                                       const CanvasScaler& scaler) {
    const SDL_Rect pixels = uprightPixelRect(item, scaler);
    const int left = pixels.x, top = pixels.y, width = pixels.w, height = pixels.h;
    if (width <= 0 || height <= 0) {
        return;
    }
    const int radius = std::clamp(static_cast<int>(std::lround(cornerRadius * scaler.scale())), 0,
                                  std::min(width, height) / 2);
    SDL_SetRenderDrawColor(renderer_, item.color.r, item.color.g, item.color.b, item.color.a);
    // Full-width bands: the software renderer fills long rows much faster than short ones.
    const SDL_Rect body[3] = {{left, top + radius, width, height - 2 * radius},
                              {left + radius, top, width - 2 * radius, radius},
                              {left + radius, top + height - radius, width - 2 * radius, radius}};
    // The three bands do not overlap, so a see-through colour is blended once per pixel. For 100
    // by 60 with radius 10 they are 100 by 40, 80 by 10 and 80 by 10, leaving four corners of 10
    // by 10. With radius 0 the first band is the whole rectangle.
    const int bodyCount = radius > 0 ? 3 : 1;
    // Opaque fills skip blending, which the software renderer does pixel by pixel; large
    // see-through ones are blended as copies of a strip of their colour.
    const bool opaque = item.color.a == 255;
    constexpr int64_t kStripArea = 64 * 64;
    if (opaque) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        fillUncovered(body, bodyCount);
        // Later items count on the blending that drawItems() switched on.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else if (static_cast<int64_t>(width) * height < kStripArea ||
               !std::all_of(body, body + bodyCount, [&](const SDL_Rect& r) {
                   return blendIntoWindow(r, item.color) || strips_->fill(r, item.color);
               })) {
        SDL_RenderFillRects(renderer_, body, bodyCount);
    }
    if (radius == 0 || drawDiscCorners(left, top, width, height, radius, item.color)) {
        return;
    }
    const SDL_Color inner{item.color.r, item.color.g, item.color.b, item.color.a};
    const SDL_Color outer{item.color.r, item.color.g, item.color.b, 0};
    // More steps for larger corners: radius 3 gives 1, raised to 2; radius 20 gives 10; radius 40
    // gives 20, cut to 16.
    const int segments = std::clamp(radius / 2, 2, 16);
    const float r = static_cast<float>(radius);
    // Corner centres in pixels (y down), each with the angle its quarter starts at.
    const float corners[4][3] = {
        {float(left + width - radius), float(top + radius), -90.0f},
        {float(left + radius), float(top + radius), 180.0f},
        {float(left + radius), float(top + height - radius), 90.0f},
        {float(left + width - radius), float(top + height - radius), 0.0f}};
    vertices_.clear();
    indices_.clear();
    // Without a disc texture, each corner is a fan of triangles plus a ring one pixel wide that
    // fades to alpha 0. Angles run clockwise on screen because y points down, so -90 is straight
    // up.
    for (const auto& corner : corners) {
        const int centre = static_cast<int>(vertices_.size());
        vertices_.push_back({{corner[0], corner[1]}, inner, {0, 0}});
        for (int i = 0; i <= segments; ++i) {
            float angle = toRadians(corner[2] + 90.0f * i / segments);
            float c = std::cos(angle), sn = std::sin(angle);
            vertices_.push_back({{corner[0] + c * r, corner[1] + sn * r}, inner, {0, 0}});
            vertices_.push_back(
                {{corner[0] + c * (r + 1), corner[1] + sn * (r + 1)}, outer, {0, 0}});
        }
        for (int i = 0; i < segments; ++i) {
            // Each step added an inner and an outer point after the centre. In the first corner, i
            // = 0 gives in 1, out 2, nextIn 3 and nextOut 4: triangle 0-1-3 is the solid wedge,
            // 1-2-4 and 1-4-3 the fading ring.
            int in = centre + 1 + 2 * i, out = in + 1, nextIn = in + 2, nextOut = in + 3;
            indices_.insert(indices_.end(),
                            {centre, in, nextIn, in, out, nextOut, in, nextOut, nextIn});
        }
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

// A convex fan for the rectangle (rounded when asked), with a one-pixel ring fading to
// transparent around it so that edges and corners look smooth without multisampling.
void SdlRenderer::drawColorRect(const DrawItem& item, float cornerRadius,
                                const CanvasScaler& scaler) {
    const float halfW = item.size.x / 2, halfH = item.size.y / 2;
    if (halfW <= 0 || halfH <= 0) {
        return;
    }
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(halfW, halfH));
    // One pixel in canvas units, as the shape is built there and scaled afterwards: at scale 2 it
    // is 0.5.
    const float feather = 1.0f / scaler.scale();
    const int segments = std::clamp(static_cast<int>(radius * scaler.scale() / 2), 1, 16);
    const SDL_Color inner{item.color.r, item.color.g, item.color.b, item.color.a};
    const SDL_Color outer{item.color.r, item.color.g, item.color.b, 0};

    vertices_.clear();
    indices_.clear();
    // Points are given relative to the item's centre with y up, then turned, moved and converted
    // to pixels.
    auto addVertex = [&](Vec2 local, SDL_Color color) {
        Vec2 world = item.center + rotate(local, item.rotation);
        vertices_.push_back({toPixelPoint(world, scaler), color, {0, 0}});
    };
    addVertex({0, 0}, inner);
    // Corner centres run counter-clockwise from the top right, matching the start angles 0, 90,
    // 180 and 270 below.
    const Vec2 corners[4] = {{halfW - radius, halfH - radius},
                             {-(halfW - radius), halfH - radius},
                             {-(halfW - radius), -(halfH - radius)},
                             {halfW - radius, -(halfH - radius)}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= segments; ++i) {
            float angle = toRadians(90.0f * corner + 90.0f * i / segments);
            Vec2 normal{std::cos(angle), std::sin(angle)};
            addVertex(corners[corner] + normal * radius, inner);
            addVertex(corners[corner] + normal * (radius + feather), outer);
        }
    }
    const int ringPoints = 4 * (segments + 1);
    for (int i = 0; i < ringPoints; ++i) {
        // The remainder joins the last point to the first. With 4 segments there are 4 * 5 = 20
        // ring points, and i = 19 gives next = 0, so nextIn is vertex 1 again. Vertex 0 is the
        // centre.
        int next = (i + 1) % ringPoints;
        int in = 1 + 2 * i, out = in + 1;
        int nextIn = 1 + 2 * next, nextOut = nextIn + 1;
        indices_.insert(indices_.end(), {0, in, nextIn, in, out, nextOut, in, nextOut, nextIn});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void SdlRenderer::drawText(const DrawItem& item, const CanvasScaler& scaler) {
    const Label* label = item.label;
    if (label == nullptr || label->text().empty() || item.color.a == 0) {
        return;
    }
    TextPlace place = placeText(item, scaler);
    if (place.text.texture == nullptr) {
        return;
    }
    // The text's key holds its colour without alpha, so a fading label keeps using the same
    // texture.
    SDL_SetTextureAlphaMod(place.text.texture, item.color.a);
    copy(place.text.texture, nullptr, place.destination, item.rotation);
}

// Shared by describeItem() and drawText(), so the bounds used for repainting match the place where
// the text is drawn.
SdlRenderer::TextPlace SdlRenderer::placeText(const DrawItem& item, const CanvasScaler& scaler) {
    const Label* label = item.label;
    TextCache::Key key;
    key.text = label->text();
    key.pixelSize = static_cast<int>(std::lround(label->fontSize() * scaler.scale()));
    key.bold = label->bold();
    key.wrapWidth = std::max(0, static_cast<int>(std::lround(item.size.x * scaler.scale())));
    key.align = label->align();
    key.rgb = (uint32_t{item.color.r} << 16) | (uint32_t{item.color.g} << 8) | item.color.b;
    TextCache::Entry text = texts_->get(key);
    // Horizontal place by alignment, vertically centred, all in the label's rotated frame.
    float textWidth = text.width / scaler.scale();
    // The offset is from the box's centre to the text's centre. A box 200 wide with text 60 wide
    // gives -100 + 30 = -70 for left, 70 for right and 0 when centred.
    float offsetX = 0;
    if (label->align() == TextAlign::Left) {
        offsetX = -item.size.x / 2 + textWidth / 2;
    } else if (label->align() == TextAlign::Right) {
        offsetX = item.size.x / 2 - textWidth / 2;
    }
    SDL_FPoint centre = toPixelPoint(item.center + rotate({offsetX, 0}, item.rotation), scaler);
    // The text keeps its rendered pixel size, so the copy is not scaled.
    SDL_FRect destination{centre.x - text.width / 2.0f, centre.y - text.height / 2.0f,
                          static_cast<float>(text.width), static_cast<float>(text.height)};
    return {text, destination};
}

// The software renderer turns every rotated copy through a slow general path, even by 0
// degrees: unrotated pictures take the plain copy.
void SdlRenderer::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination,
                       float rotation) {
    float angle = normalizeDegrees(rotation);
    if (angle == 0.0f) {
        SDL_RenderCopyF(renderer_, texture, source, &destination);
    } else {
        SDL_RenderCopyExF(renderer_, texture, source, &destination, sdlAngle(angle), nullptr,
                          SDL_FLIP_NONE);
    }
}

// Follows the same nesting rule as describe(); the two must agree, or items would be painted
// outside their recorded bounds.
void SdlRenderer::pushClip(const Rect& clip, const CanvasScaler& scaler, bool apply) {
    SDL_Rect rect = clipToPixels(clip, scaler);
    clips_.push_back(clips_.empty() ? rect : intersection(clips_.back(), rect));
    if (apply) {
        applyClip();
    }
}

void SdlRenderer::popClip(bool apply) {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    if (apply) {
        applyClip();
    }
}

// The scroll views' clipping, within the part of the frame being drawn.
SDL_Rect SdlRenderer::currentClip() const {
    if (clips_.empty()) {
        // Half of INT32_MAX stands for no limit, so that adding position and width does not
        // overflow.
        return inRegion_ ? region_ : SDL_Rect{0, 0, INT32_MAX / 2, INT32_MAX / 2};
    }
    return inRegion_ ? intersection(clips_.back(), region_) : clips_.back();
}

// The software renderer blends a see-through fill one pixel at a time through a general
// routine; two channels at once in one integer, over the window's pixels, take a third less.
bool SdlRenderer::blendIntoWindow(const SDL_Rect& rect, Color color) {
    // Works only on a software renderer's window with 32-bit pixels in the expected channel order
    // and no need for locking. False means that no pixel was touched, and the caller takes another
    // way; that is also the case without a window.
    SDL_Window* window = retains_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (target == nullptr || target->format->BytesPerPixel != 4 ||
        target->format->Rmask != 0x00FF0000u || target->format->Gmask != 0x0000FF00u ||
        target->format->Bmask != 0x000000FFu || SDL_MUSTLOCK(target)) {
        return false;
    }
    const SDL_Rect bounds{0, 0, target->w, target->h};
    // These writes go past SDL, so its clip rectangle does not apply and the clip and surface
    // edges must be kept by hand.
    const SDL_Rect area = intersection(intersection(rect, currentClip()), bounds);
    // SDL may still hold queued drawing; it must reach the pixels before they are read and blended
    // over.
    SDL_RenderFlush(renderer_);
    // d = d * (1 - a) + c * a, with a in 256ths.
    const Uint32 alpha = color.a + (color.a >> 7);
    const Uint32 keep = 256 - alpha;
    // Red and blue share one integer with 8 spare bits above each. The two weights add up to 256,
    // so a channel reaches at most 255 * 256 = 65280 and does not spill into the next. For blue
    // 200 at alpha 127 over blue 100: (100 * 129 + 200 * 127) >> 8 = 149.
    const Uint32 addRedBlue = ((Uint32{color.r} << 16) | color.b) * alpha;
    const Uint32 addGreen = (Uint32{color.g} << 8) * alpha;
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                                static_cast<ptrdiff_t>(y) * target->pitch) +
                      area.x;
        for (int x = 0; x < area.w; ++x) {
            const Uint32 p = row[x];
            const Uint32 redBlue = (((p & 0x00FF00FFu) * keep + addRedBlue) >> 8) & 0x00FF00FFu;
            const Uint32 green = (((p & 0x0000FF00u) * keep + addGreen) >> 8) & 0x0000FF00u;
            row[x] = (p & 0xFF000000u) | redBlue | green;
        }
    }
    return true;
}

// Hands SDL the same limits that currentClip() gives to blendIntoWindow(); a change to one belongs
// in the other.
void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, inRegion_ ? &region_ : nullptr);
        return;
    }
    SDL_Rect rect = inRegion_ ? intersection(clips_.back(), region_) : clips_.back();
    SDL_RenderSetClipRect(renderer_, &rect);
}

} // namespace engine::sdl
