#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

namespace pomelo::platform::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in the GL headers

// The GL_RENDERER of the context an OpenGL renderer has just made current; empty for any other
// renderer.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// On X11 and Wayland, OpenGL draws on a GPU only through a render node (or NVIDIA's own
// device): without one, Mesa can only rasterise in software, and there is no need to load it
// to find that out (loaded once, most of its memory stays).
bool hasNoGpuDevice() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland") return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
}

// Default priority: an SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
void presentSoftwareWithoutOpenGl() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(cpu) != std::string::npos) return true;
    }
    return false;
}

WindowAndRenderer createWindowAndRenderer(const std::function<SDL_Window*()>& makeWindow) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool choseOne = chosen && *chosen;
    if (choseOne && SDL_strcasecmp(chosen, "software") == 0) presentSoftwareWithoutOpenGl();

    const auto software = [&] {
        presentSoftwareWithoutOpenGl();
        WindowAndRenderer made{makeWindow(), nullptr};
        if (made.window) made.renderer = SDL_CreateRenderer(made.window, -1, SDL_RENDERER_SOFTWARE);
        return made;
    };
    if (!choseOne && hasNoGpuDevice()) return software();

    WindowAndRenderer made{makeWindow(), nullptr};
    if (!made.window) return made;
    made.renderer = SDL_CreateRenderer(made.window, -1, 0);
    if (choseOne || !made.renderer || !isSoftwareRasteriser(glRendererOf(made.renderer))) {
        return made;
    }
    SDL_DestroyRenderer(made.renderer);
    SDL_DestroyWindow(made.window);
    return software();
}

}  // namespace pomelo::platform::sdl
