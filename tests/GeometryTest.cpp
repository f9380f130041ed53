/*
 * Runs rectsIntersect over a table of rectangle pairs, trying each pair in both orders so that a
 * result that hangs on argument order fails too.
 */
#include <gtest/gtest.h>

#include "platform/Geometry.h"

namespace pomelo::platform {
namespace {

struct IntersectCase {
    Rect a;
    Rect b;
    bool intersects;
};

TEST(RectsIntersect, NeedsAnOverlapOfPositiveArea) {
    // Touching is not overlapping: in the shared-edge pair one rectangle spans x 0 to 10 and the
    // other 10 to 20, so the common part is 0 wide.
    const IntersectCase cases[] = {
        {makeRect(0, 0, 10, 10), makeRect(5, 5, 10, 10), true},
        {makeRect(0, 0, 10, 10), makeRect(2, 2, 2, 2), true},      // one inside the other
        {makeRect(0, 0, 10, 10), makeRect(10, 0, 10, 10), false},  // shared edge
        {makeRect(0, 0, 10, 10), makeRect(10, 10, 5, 5), false},   // shared corner
        {makeRect(0, 0, 10, 10), makeRect(20, 0, 5, 5), false},
        {makeRect(0, 0, 10, 10), makeRect(5, 5, 0, 10), false},       // empty rectangle inside
        {makeRect(-18, 2, 36, 36), makeRect(-10, 30, 96, 48), true},  // negative coordinates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectsIntersect(c.a, c.b), c.intersects)
            << c.a.minX() << "," << c.a.minY() << " vs " << c.b.minX() << "," << c.b.minY();
        EXPECT_EQ(rectsIntersect(c.b, c.a), c.intersects) << "not symmetric";
    }
}

}  // namespace
}  // namespace pomelo::platform
