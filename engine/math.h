#pragma once

#include <cmath>

namespace engine {

// Canvas space: units of the reference resolution, origin at the bottom-left, y grows upwards.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    Vec2& operator+=(Vec2 b) { return *this = *this + b; }
};

inline float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float distance(Vec2 a, Vec2 b) {
    return length(a - b);
}

// Moves `from` towards `to` by at most `maxStep`, never past it.
inline Vec2 moveTowards(Vec2 from, Vec2 to, float maxStep) {
    Vec2 delta = to - from;
    float dist = length(delta);
    if (dist <= maxStep || dist == 0.0f) {
        return to;
    }
    return from + delta * (maxStep / dist);
}

// Axis-aligned rectangle given by its min corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr float kPi = 3.14159265358979323846f;
inline float toRadians(float degrees) {
    return degrees * kPi / 180.0f;
}

// Angle folded into [0, 360).
inline float normalizeDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // Values like 359.99998 from float noise read as 0.
    if (360.0f - r < 1e-3f) {
        r = 0.0f;
    }
    return r;
}

// Rotation (counter-clockwise, degrees) followed by a translation.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;

    Vec2 apply(Vec2 p) const {
        float r = toRadians(rotation);
        float c = std::cos(r), s = std::sin(r);
        return {position.x + c * p.x - s * p.y, position.y + s * p.x + c * p.y};
    }
    Vec2 applyInverse(Vec2 p) const {
        Vec2 d = p - position;
        float r = toRadians(-rotation);
        float c = std::cos(r), s = std::sin(r);
        return {c * d.x - s * d.y, s * d.x + c * d.y};
    }
    Pose then(const Pose& child) const {
        return {apply(child.position), rotation + child.rotation};
    }
};

} // namespace engine
