#pragma once

// Screen geometry in points, single precision: origin at the top-left corner, x grows to the
// right, y grows downwards. Every coordinate a view stores or compares is a float.

namespace pomelo::platform {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Point makePoint(float x, float y) {
    return {x, y};
}
constexpr Size makeSize(float width, float height) {
    return {width, height};
}
constexpr Rect makeRect(float x, float y, float width, float height) {
    return {{x, y}, {width, height}};
}

// True when the two rectangles overlap in an area greater than zero: rectangles that only share
// an edge or a corner, and empty rectangles, do not intersect.
inline bool rectsIntersect(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) {
        return false;
    }
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace pomelo::platform
