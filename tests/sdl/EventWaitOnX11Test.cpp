// The window's wait on a real X server: an Xvfb of the test's own, started with -displayfd so
// that tests can run side by side.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/sdl/EventWait.h"

// Last: Xlib's macros (None, Bool, Status) would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

extern char** environ;

namespace pomelo::platform::sdl {
namespace {

Nanoseconds monotonicNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class EventWaitOnX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        int announced[2];
        ASSERT_EQ(pipe(announced), 0);
        const std::string fd = std::to_string(announced[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "320x240x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, announced[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(announced[1]);
        ASSERT_EQ(spawned, 0) << "cannot start Xvfb";
        std::string number;
        char c = 0;
        while (read(announced[0], &c, 1) == 1 && c != '\n') number += c;
        close(announced[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not say its display";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        sdlDisplay_ = info.info.x11.display;
        xWindow_ = info.info.x11.window;
    }

    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    // Takes every event the window's opening brought, until none comes for a while.
    void drain(EventWait& wait) {
        SDL_Event event;
        while (wait.wait(event, monotonicNow() + 300'000'000, monotonicNow())) {
        }
    }

    pid_t server_ = 0;
    std::string display_;
    SDL_Window* window_ = nullptr;
    Display* sdlDisplay_ = nullptr;
    ::Window xWindow_ = 0;
};

// Another client asks the window to close: SDL turns that into a window event it can be seen by.
void askToClose(const std::string& display, ::Window window) {
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.format = 32;
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    XSendEvent(other, window, False, NoEventMask, &close);
    XSync(other, False);
    XCloseDisplay(other);
}

TEST_F(EventWaitOnX11Test, AnEventThatXcbReadWhileWaitingForAReplyEndsTheWait) {
    EventWait wait(window_);
    drain(wait);
    askToClose(display_, xWindow_);
    // A round trip on the window's own connection, as drawing makes: the close request comes
    // in before the reply and stays in XCB's queue. The connection is then not readable, and
    // Xlib's own queue is empty: only asking to read finds it.
    xcb_connection_t* connection = XGetXCBConnection(sdlDisplay_);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    pollfd readable{ConnectionNumber(sdlDisplay_), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 0), 0) << "the fixture left the event on the socket";
    ASSERT_EQ(XEventsQueued(sdlDisplay_, QueuedAlready), 0);

    const Nanoseconds started = monotonicNow();
    SDL_Event event;
    bool closing = false;
    while (!closing && wait.wait(event, started + 2'000'000'000, monotonicNow())) {
        closing = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
    }
    EXPECT_TRUE(closing) << "the wait slept through an event it had been sent";
    EXPECT_LT(monotonicNow() - started, 1'000'000'000);
}

TEST_F(EventWaitOnX11Test, WithNothingComingTheWaitEndsAtItsDeadline) {
    EventWait wait(window_);
    drain(wait);
    const Nanoseconds started = monotonicNow();
    SDL_Event event;
    EXPECT_FALSE(wait.wait(event, started + 100'000'000, started));
    const Nanoseconds took = monotonicNow() - started;
    EXPECT_GE(took, 100'000'000);
    EXPECT_LT(took, 1'000'000'000);
}

}  // namespace
}  // namespace pomelo::platform::sdl
