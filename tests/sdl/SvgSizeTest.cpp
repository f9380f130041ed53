/*
 * Checks svgSize() against a table of SVG texts: it gives a size only when the root element itself
 * has a usable width and height, and nullopt otherwise.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SvgSize.h"

namespace pomelo::platform::sdl {
namespace {

TEST(SvgSizeTest, ReadsTheRootElementsOwnWidthAndHeight) {
    struct Case {
        const char* svg;
        std::optional<Size> size;
    };
    // Plain numbers and px count alike, so "40px" gives 40, while percentages, centimetres and a
    // zero side give no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48" viewBox="0 0 96 48">)",
         Size{96, 48}},
        {R"(<?xml version="1.0"?><svg width='95' height='31.5'>)", Size{95, 31.5f}},
        {"<svg\n  width=\"40px\"\n  height = \"20px\">", Size{40, 20}},
        // Attributes of other elements, and longer names ending in "width", do not count.
        {R"(<svg stroke-width="3" width="10" height="12"><rect width="99" height="99"/></svg>)",
         Size{10, 12}},
        {R"(<svg viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)", std::nullopt},
        {R"(<svg width="100%" height="100%">)", std::nullopt},
        {R"(<svg width="3cm" height="2cm">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {"not an image", std::nullopt},
    };
    // The SVG text in the message tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(svgSize(c.svg), c.size) << c.svg;
}

}  // namespace
}  // namespace pomelo::platform::sdl
