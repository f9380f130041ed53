// A raster uploaded in bands, its pages given back as it goes, draws what SDL's own texture of
// the same surface draws, byte for byte.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/TextureUpload.h"

namespace pomelo::platform::sdl {
namespace {

// Every channel of every pixel differs from its neighbours', alpha too where there is alpha.
SDL_Surface* patterned(Uint32 format, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 7 + y),
                                 static_cast<Uint8>(y * 3), static_cast<Uint8>(x ^ y),
                                 static_cast<Uint8>(x + y * 5));
        }
    }
    return surface;
}

class TextureUploadTest : public ::testing::Test {
  protected:
    // What `draw` leaves on a target of `width` x `height` that starts patterned too, so that
    // blending shows.
    template <typename Draw>
    std::vector<Uint8> drawn(int width, int height, Draw draw) {
        SDL_Surface* target = patterned(SDL_PIXELFORMAT_RGB888, width, height);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        draw(renderer);
        SDL_RenderPresent(renderer);
        const auto* bytes = static_cast<const Uint8*>(target->pixels);
        std::vector<Uint8> out(bytes, bytes + static_cast<std::ptrdiff_t>(target->pitch) * height);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        return out;
    }
};

TEST_F(TextureUploadTest, BandsDrawWhatOneTextureOfTheSurfaceDraws) {
    const struct {
        Uint32 format;
        int width, height;
        Bands cut;
        int drawnWidth, drawnHeight;
        int bands;
    } table[] = {
        {SDL_PIXELFORMAT_ABGR8888, 300, 2000, Bands::allowed, 300, 2000, 10},  // SVG, with alpha
        {SDL_PIXELFORMAT_RGB888, 700, 1500, Bands::allowed, 700, 1500, 17},    // opaque, converted
        {SDL_PIXELFORMAT_ARGB8888, 90, 30, Bands::allowed, 90, 30, 1},         // a text
        // Proportions not its rectangle's: stretched whole.
        {SDL_PIXELFORMAT_RGB888, 700, 700, Bands::whole, 700, 1050, 1},
    };
    for (const auto& row : table) {
        const SDL_Rect at{3, 5, row.drawnWidth, row.drawnHeight};
        const int width = row.drawnWidth + 10;
        const int height = row.drawnHeight + 10;
        const std::vector<Uint8> expected = drawn(width, height, [&](SDL_Renderer* renderer) {
            SDL_Surface* surface = patterned(row.format, row.width, row.height);
            SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            SDL_RenderCopy(renderer, whole, nullptr, &at);
            SDL_RenderFlush(renderer);
            SDL_DestroyTexture(whole);
        });
        int bands = 0;
        const std::vector<Uint8> banded = drawn(width, height, [&](SDL_Renderer* renderer) {
            BandedTexture texture =
                uploadAndFree(renderer, patterned(row.format, row.width, row.height), row.cut);
            bands = texture.count;
            drawBanded(renderer, texture, at);
            SDL_RenderFlush(renderer);
            destroyBanded(texture);
            EXPECT_FALSE(texture);
        });
        EXPECT_EQ(bands, row.bands) << SDL_GetPixelFormatName(row.format);
        EXPECT_TRUE(expected == banded) << SDL_GetPixelFormatName(row.format);
    }
}

TEST_F(TextureUploadTest, AnImageTallerThanTheMostBandsTakesTallerBands) {
    drawn(4, 4, [](SDL_Renderer* renderer) {
        // A tall thin image fits one band of 256 KiB.
        BandedTexture texture =
            uploadAndFree(renderer, patterned(SDL_PIXELFORMAT_RGB888, 1, 40'000), Bands::allowed);
        EXPECT_EQ(texture.count, 1);
        destroyBanded(texture);
        // 256 KiB is 16 of its rows: 125 bands, more than there may be.
        texture =
            uploadAndFree(renderer, patterned(SDL_PIXELFORMAT_RGB888, 4096, 2000), Bands::allowed);
        EXPECT_EQ(texture.count, BandedTexture::kMostBands);
        EXPECT_EQ(texture.bandHeight, 50);
        destroyBanded(texture);
    });
}

}  // namespace
}  // namespace pomelo::platform::sdl
