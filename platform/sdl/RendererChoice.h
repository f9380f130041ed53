#pragma once

// Which of SDL's renderers draws the window. SDL prefers the GPU (OpenGL), but where the GPU
// driver is itself a software rasteriser (Mesa's llvmpipe, softpipe or swrast, on a machine or
// virtual machine without a GPU) that path costs several times the CPU and memory of SDL's own
// software renderer for the same picture, so the window draws with the software renderer
// instead. SDL_RENDER_DRIVER, set to a renderer's name ("software", "opengl", "opengles2"),
// still picks one by hand and is taken as it is.

#include <SDL.h>

#include <string_view>

namespace pomelo::platform::sdl {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The renderer for `window`, or null with SDL's error set.
SDL_Renderer* createRenderer(SDL_Window* window);

}  // namespace pomelo::platform::sdl
