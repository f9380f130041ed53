/*
 * Opens a window together with its renderer, owns both until destruction, and turns mouse and
 * touch positions into points of the screen. Opening fits a scale to the display's usable size,
 * makes the pair, shows the window and takes a first viewport from the renderer's output. Pointer
 * conversions go through the viewport as last stored, so updateViewport() has to run after the
 * output's size changes, or they map with the old fit.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/sdl/RendererChoice.h"

namespace pomelo::platform::sdl {

namespace {
// Several bits, SDL_WINDOW_FULLSCREEN among them, so a test for this mode compares the whole mask
// rather than checking for non-zero.
constexpr Uint32 kFullscreen = SDL_WINDOW_FULLSCREEN_DESKTOP;
}  // namespace

namespace {

// Where the display's size is unknown, the display is taken to be as large as asked.
Size displayUsableSize() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        return makeSize(static_cast<float>(bounds.w), static_cast<float>(bounds.h));
    return makeSize(1e6f, 1e6f);
}

}  // namespace

WindowScale SdlWindow::scaleToOpen(const Settings& settings) {
    return chooseWindowScale(settings.screen, displayUsableSize(), settings.scale);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Settings& settings, std::string& error) {
    const Size usable = displayUsableSize();
    const WindowScale scale = chooseWindowScale(settings.screen, usable, settings.scale);
    // Shown once it has its renderer: choosing one may take a second window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= kFullscreen;
    // The unscaled size, used twice: times the scale for opening, and as it stands for the
    // minimum. A 320 x 480 screen at scale 2 opens at 640 x 960.
    const int width = static_cast<int>(settings.screen.width);
    const int height = static_cast<int>(settings.screen.height);
    const WindowAndRenderer made = createWindowAndRenderer([&] {
        return SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width * scale.scale, height * scale.scale, flags);
    });
    SDL_Window* window = made.window;
    SDL_Renderer* renderer = made.renderer;
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!renderer) {
        // Read before the window is destroyed, as a later SDL call may replace the message. No
        // SdlWindow owns the window yet, hence the destruction by hand.
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // After the renderer: making one may make the X11 window anew, without the hints set before.
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_ShowWindow(window);
    std::unique_ptr<SdlWindow> opened(new SdlWindow(window, renderer, settings.screen));
    opened->scale_ = scale;
    opened->usable_ = usable;
    opened->updateViewport();
    return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Size screen)
    : window_(window), renderer_(renderer), screen_(screen) {}

SdlWindow::~SdlWindow() {
    // The renderer goes first because it draws into the window.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & kFullscreen) == kFullscreen;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : kFullscreen);
}

bool SdlWindow::updateViewport() {
    int width = 0;
    int height = 0;
    // A failed query keeps the old viewport and counts as no change.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    const Viewport fitted(screen_, width, height);
    if (fitted == viewport_) return false;
    viewport_ = fitted;
    return true;
}

// Window coordinates are scaled to output pixels first: in a window 320 wide with 640 pixels
// across, x = 10 gives 10.5 * 640 / 320 = 21.
Point SdlWindow::pointAtWindowPosition(int x, int y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    // Guards the divisions below against a zero size.
    if (windowWidth <= 0 || windowHeight <= 0) return {-1, -1};
    // The middle of the pixel under the pointer.
    const float px = (static_cast<float>(x) + 0.5f) * static_cast<float>(pixelWidth) /
                     static_cast<float>(windowWidth);
    const float py = (static_cast<float>(y) + 0.5f) * static_cast<float>(pixelHeight) /
                     static_cast<float>(windowHeight);
    return viewport_.pointAt(px, py);
}

// Touches are already fractions of the window, so only the output size is needed: 0.5 across 640
// pixels is 320.
Point SdlWindow::pointAtTouch(float x, float y) const {
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    return viewport_.pointAt(x * static_cast<float>(pixelWidth),
                             y * static_cast<float>(pixelHeight));
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    // SDL also reports an unspecified rate as 0, so callers have one value for unknown.
    return mode.refresh_rate;
}

}  // namespace pomelo::platform::sdl
