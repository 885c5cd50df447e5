// Runs a command several times and measures each run from the moment it is started to its exit,
// the processor time it took (user and system, every thread), and its peak resident memory, as the
// kernel counts them. With --first-frame PROBE it also loads
// the probe library into the command and measures from the start to the first frame it presents.
// Prints one JSON object: medians and the slowest run in milliseconds, the largest peak in MiB,
// and the exit status of the last run.
//
//   bench_process [--runs N] [--first-frame PROBE.so] -- COMMAND ARGS...

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
double MonotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string probe;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--runs" && first + 1 < argc) runs = std::atoi(argv[++first]);
    if (arg == "--first-frame" && first + 1 < argc) probe = argv[++first];
  }
  if (first >= argc || runs < 1) {
    std::fprintf(stderr, "usage: bench_process [--runs N] [--first-frame PROBE.so] -- COMMAND ARGS...\n");
    return 2;
  }
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("snake-first-frame-" + std::to_string(::getpid()));
  std::vector<double> millis;
  std::vector<double> firstFrameMillis;
  std::vector<double> userMillis;
  std::vector<double> systemMillis;
  long peakKiB = 0;
  int status = 0;
  for (int r = 0; r < runs; ++r) {
    std::filesystem::remove(marker);
    const double started = MonotonicSeconds();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
      if (!probe.empty()) {
        ::setenv("LD_PRELOAD", probe.c_str(), 1);
        ::setenv("SNAKE_FIRST_FRAME_FILE", marker.c_str(), 1);
      }
      ::execvp(argv[first], argv + first);
      std::perror("bench_process: exec");
      ::_exit(127);
    }
    rusage usage{};
    int raw = 0;
    if (::wait4(child, &raw, 0, &usage) != child) return 1;
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    const auto millisOf = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    userMillis.push_back(millisOf(usage.ru_utime));
    systemMillis.push_back(millisOf(usage.ru_stime));
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    if (!probe.empty()) {
      std::ifstream in(marker);
      double presented = 0.0;
      if (in >> presented) firstFrameMillis.push_back((presented - started) * 1000.0);
    }
  }
  std::filesystem::remove(marker);
  nlohmann::json out = {{"runs", runs},
                        {"median_ms", Median(millis)},
                        {"max_ms", *std::max_element(millis.begin(), millis.end())},
                        {"user_cpu_median_ms", Median(userMillis)},
                        {"system_cpu_median_ms", Median(systemMillis)},
                        {"peak_resident_mib", static_cast<double>(peakKiB) / 1024.0},
                        {"exit_status", status}};
  if (!probe.empty()) {
    out["first_frame_median_ms"] =
        firstFrameMillis.empty() ? nlohmann::json(nullptr) : nlohmann::json(Median(firstFrameMillis));
    out["first_frame_max_ms"] =
        firstFrameMillis.empty() ? nlohmann::json(nullptr)
                                 : nlohmann::json(*std::max_element(firstFrameMillis.begin(), firstFrameMillis.end()));
  }
  std::printf("%s\n", out.dump().c_str());
  return status;
}
