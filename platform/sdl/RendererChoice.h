#pragma once

// Which of SDL's renderers draws the window. SDL prefers the GPU (OpenGL), but where the GPU
// driver is itself a software rasteriser (Mesa's llvmpipe, softpipe or swrast, on a machine or
// virtual machine without a GPU) that path costs about ten times the CPU and five times the
// memory of SDL's own software renderer drawing into a shared-memory window buffer, so the
// window draws with the software renderer instead. Without a GPU device at all OpenGL is not
// even tried; with one, the GPU renderer is made, asked which driver it got, and dropped again
// for a CPU rasteriser (whose libraries then stay loaded: about 70 MB).
//
// SDL_RENDER_DRIVER, set to a renderer's name ("software", "opengl", "opengles2"), still picks
// one by hand. SDL's software renderer always gets the shared-memory window buffer unless
// SDL_FRAMEBUFFER_ACCELERATION says otherwise: SDL would present it through OpenGL.

#include <SDL.h>

#include <functional>
#include <string_view>

namespace pomelo::platform::sdl {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

struct WindowAndRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null, with SDL's error set, if none could be made
};

// Makes the window with `makeWindow` and a renderer for it. Where the GPU turns out to be a
// software rasteriser, that window is destroyed (taking OpenGL with it) and `makeWindow` is
// called again for the software renderer. The window is null if `makeWindow` failed.
WindowAndRenderer createWindowAndRenderer(const std::function<SDL_Window*()>& makeWindow);

}  // namespace pomelo::platform::sdl
