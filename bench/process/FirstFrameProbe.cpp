// Loaded into the program under measurement (LD_PRELOAD): the first time a frame is presented it
// writes the moment, on the system's monotonic clock, to the file SNAKE_FIRST_FRAME_FILE names,
// then hands the call on. bench_process compares it with the moment it started the program.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static const Swap next = reinterpret_cast<Swap>(::dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static bool noted = false;
  if (!noted) {
    noted = true;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* file = std::getenv("SNAKE_FIRST_FRAME_FILE")) {
      if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(out);
      }
    }
  }
  if (next) next(window);
}
