/*
 * Measures long runs by adding up the thread's CPU time between BeforeFrame and AfterFrame, and
 * every so many frames appends the mean and the resident memory to the shared run report. Both
 * calls must come from the same thread, as the clock is per thread.
 */
#include "platform/app/SoakSampler.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/app/RunReport.h"

namespace rw {

namespace {
long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Us(const timespec& t) { return t.tv_sec * 1e6 + t.tv_nsec / 1e3; }
}  // namespace

SoakSampler::SoakSampler(int every) : every_(every) {
  if (every_ <= 0) return;
  nlohmann::json& soak = RunReport::Get().Section("soak");
  // RunReport::Begin empties the sections, so the sampler must be made after it.
  soak = {{"every", every_}, {"samples", nlohmann::json::array()}};
}

void SoakSampler::BeforeFrame() {
  if (every_ > 0) clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start_);
}

void SoakSampler::AfterFrame(int frame) {
  if (every_ <= 0) return;
  timespec end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  spentUs_ += Us(end) - Us(start_);
  // With every_ at 100, frames 99 and 199 take a sample, recorded as 100 and 200.
  if ((frame + 1) % every_ != 0) return;
  // The mean is kept to one decimal: 12344 us over 100 frames is 123.44, stored as 123.4.
  RunReport::Get().Section("soak")["samples"].push_back(
      {{"frame", frame + 1}, {"rssKb", ResidentKb()}, {"frameUs", std::round(spentUs_ / every_ * 10) / 10}});
  spentUs_ = 0;
}

}  // namespace rw
