// The yardstick for the desktop benchmarks: an SDL window the size of the game's, which only
// clears and presents, at the display's refresh rate, waiting for each frame the way the game's
// loop does. Whatever the game costs beyond this is ours. Like the game with POMELO_STATS, it
// reports its first frame on stderr (when, and the CPU time spent until then). With `idle`, it
// presents one frame and then sleeps until an event comes, the yardstick of an idle window.
//
//     pomelo_empty_window WIDTH HEIGHT [idle]

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "idle") == 0)) {
        std::cerr << "usage: pomelo_empty_window WIDTH HEIGHT [idle]\n";
        return 2;
    }
    const bool idle = argc == 4;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "pomelo_empty_window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::cerr << "pomelo_empty_window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_DisplayMode mode;
    const int rate =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 interval = frequency / static_cast<Uint64>(rate);
    Uint64 next = SDL_GetPerformanceCounter();
    bool presented = false;
    for (bool running = true; running;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const int wait = presented && idle ? -1
                         : now >= next
                             ? 0
                             : static_cast<int>(((next - now) * 1000 + frequency - 1) / frequency);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait)) {
            do {
                if (event.type == SDL_QUIT) running = false;
            } while (SDL_PollEvent(&event));
        }
        if (SDL_GetPerformanceCounter() < next || (presented && idle)) continue;
        next += interval;
        SDL_SetRenderDrawColor(renderer, 0xff, 0xf8, 0xe7, 0xff);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (!presented) {
            presented = true;
            const auto since = std::chrono::steady_clock::now().time_since_epoch();
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::cerr << "pomelo-stats first-frame-monotonic-ns="
                      << std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()
                      << " first-frame-cpu-ns=" << cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec
                      << std::endl;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
