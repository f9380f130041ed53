// The fonts the window draws its text in.

#include <gtest/gtest.h>

#include "platform/sdl/FontLocator.h"

namespace pomelo::platform::sdl {
namespace {

// Looking where the package puts the family first must pick the files fontconfig would.
TEST(FontLocatorTest, FindsTheFilesFontconfigMatchesToTheFamily) {
    const LocatedFonts found = locateFonts();
    const LocatedFonts matched = locateFontsThroughFontconfig();
    ASSERT_TRUE(found.files) << found.error;
    ASSERT_TRUE(matched.files) << matched.error;
    EXPECT_EQ(found.files->regular, matched.files->regular);
    EXPECT_EQ(found.files->bold, matched.files->bold);
    EXPECT_NE(found.files->regular, found.files->bold);
}

}  // namespace
}  // namespace pomelo::platform::sdl
