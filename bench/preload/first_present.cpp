// Put into a program with LD_PRELOAD by bench_window: when the program's first
// frame reaches the screen (SDL_RenderPresent returns, or, for a software
// window that hands on only the parts it painted, SDL_UpdateWindowSurfaceRects),
// the monotonic clock (nanoseconds, 8 bytes) goes to the file descriptor that
// HIJAIYAH_BENCH_PRESENT_FD names and the program ends there, so what is timed
// is the start-up and its first frame on the screen, not the program's shutdown.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Window;

namespace {
[[noreturn]] void presented() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t nanoseconds = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  if (const char* fd = std::getenv("HIJAIYAH_BENCH_PRESENT_FD"))
    if (write(std::atoi(fd), &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) _exit(3);
  _exit(0);
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  presented();
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto real =
      reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  if (real) real(window, rects, count);
  presented();
}
