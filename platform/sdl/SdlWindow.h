#pragma once

// The game's one SDL window and its renderer. The window bears the application's title, opens at a
// whole scale of the 320 x 480 point screen that fits the display (see WindowScale.h), can be
// resized down to the 1x picture and up (the picture keeps its aspect ratio), asks for the
// display's full pixel density, and toggles fullscreen. The renderer is chosen as RendererChoice.h
// says.
//
// The renderer does not wait for vertical sync: the loop paces frames itself, so that a present
// never holds up a tick that is due.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/sdl/Viewport.h"
#include "platform/sdl/WindowScale.h"

namespace pomelo::platform::sdl {

class SdlWindow {
  public:
    struct Settings {
        const char* title;         // the window's title
        Size screen;               // in points
        std::optional<int> scale;  // unset: the largest that fits the display
        bool fullscreen = false;
    };

    // SDL's video must be initialised. Null, with `error` set, if no window can be made.
    static std::unique_ptr<SdlWindow> open(const Settings& settings, std::string& error);
    // The scale open() will give a window of `settings` on this display, before it is opened.
    // SDL's video must be initialised.
    static WindowScale scaleToOpen(const Settings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The scale the window opened at, and the display's usable size it was fitted to.
    const WindowScale& openedScale() const { return scale_; }
    Size usableDisplaySize() const { return usable_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }
    bool isMinimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }
    bool hasInputFocus() const {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    void toggleFullscreen();

    // Reads the output's pixel size again; returns whether the viewport changed.
    bool updateViewport();
    const Viewport& viewport() const { return viewport_; }
    // The point under a mouse position (window coordinates, which are not pixels on HiDPI).
    Point pointAtWindowPosition(int x, int y) const;
    // The point under a touch (coordinates 0 to 1 across the window).
    Point pointAtTouch(float x, float y) const;

    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    int refreshRate() const;

  private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Size screen);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Size screen_;
    Viewport viewport_;
    WindowScale scale_;
    Size usable_;
};

}  // namespace pomelo::platform::sdl
