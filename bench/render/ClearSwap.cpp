// The cheapest frame a window of a given size can show: clear, swap, wait for the GPU, paced to
// 60 frames a second as the game's loop is: the reference `window_frames.py` divides the game's
// frame by. Usage: clear_swap WIDTH HEIGHT [SECONDS]
#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clear_swap WIDTH HEIGHT [SECONDS]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    if (width <= 0 || height <= 0 || seconds <= 0) {
        std::fprintf(stderr, "clear_swap: the size and the seconds must be positive\n");
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "clear_swap: no display: %s\n", SDL_GetError());
        return 1;
    }
    // The game's window: GL 3.3 core, double-buffered, 24-bit depth, no vsync.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("clear_swap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "clear_swap: no GL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    glewExperimental = GL_TRUE;
    glewInit();
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, width, height);

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const auto start = Clock::now();
        glClearColor(0.05f, 0.06f, 0.05f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    // The first frames set the window up; the report leaves the first half second out.
    const size_t skip = std::min(ms.size() / 2, static_cast<size_t>(30));
    std::vector<double> kept(ms.begin() + static_cast<std::ptrdiff_t>(skip), ms.end());
    std::sort(kept.begin(), kept.end());
    double mean = 0;
    for (double v : kept) mean += v;
    mean /= static_cast<double>(std::max<size_t>(1, kept.size()));
    const double p95 = kept.empty() ? 0 : kept[std::min(kept.size() - 1, (kept.size() * 95 + 99) / 100 - 1)];
    std::printf("clear+swap %dx%d: %zu frames, mean %.3f ms, p95 %.3f ms\n", width, height, kept.size(), mean,
                p95);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
