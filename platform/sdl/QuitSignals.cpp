#include "platform/sdl/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace pomelo::platform::sdl {

namespace {

volatile sig_atomic_t gRequested = 0;
int gPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int) {
    gRequested = 1;
    // A full pipe already wakes every poll; errno is restored because the interrupted code may
    // be reading it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gPipe[1], &byte, 1);
    errno = saved;
}

void maskQuitSignals(int how) {
    sigset_t quitting;
    sigemptyset(&quitting);
    sigaddset(&quitting, SIGINT);
    sigaddset(&quitting, SIGTERM);
    sigprocmask(how, &quitting, nullptr);
}

}  // namespace

void holdQuitSignals() {
    maskQuitSignals(SIG_BLOCK);
}

void releaseQuitSignals() {
    maskQuitSignals(SIG_UNBLOCK);
}

void installQuitSignals() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking call that the signal interrupts returns, it does not resume.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    releaseQuitSignals();
}

bool quitRequested() {
    return gRequested != 0;
}

int quitSignalFd() {
    return gPipe[0];
}

}  // namespace pomelo::platform::sdl
