/*
 * Collects what a play costs and turns it into one line of key=value text. Frame times are the
 * calling thread's CPU time, so time spent asleep is not in them, and frameStarted and frameEnded
 * must run on the same thread, in that order. Drawing counts are summed per screen and become
 * per-frame averages when summary builds the line. Timings with no recorded frames read -1, while
 * a screen with no frames is left out.
 */
#include "launcher/PlayStats.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace launcher {
namespace {
// Reading the rollup walks the page tables: often enough to catch the peak of a play whose
// memory grows in steps, seldom enough not to weigh on the frames around it.
constexpr unsigned int kFramesPerPssSample = 30;
}  // namespace

double PlayStats::threadCpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Relies on strtol to skip the padding and stop at the unit, so "Pss:   5120 kB" gives 5120.
// Without the file or the line the answer is -1.
long PlayStats::pssKilobytes() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.compare(0, 4, "Pss:") == 0) return std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return -1;
}

void PlayStats::frameStarted() {
    mFrameStart = threadCpuSeconds();
}

void PlayStats::frameEnded(bool inPlay) {
    if (inPlay) mFrameMs.push_back(static_cast<float>((threadCpuSeconds() - mFrameStart) * 1000.0));
}

void PlayStats::addDrawing(Screen screen, unsigned int draws, std::uint64_t pixels, unsigned int stateCalls) {
    if (screen == Screen::Other) return;
    Drawing& d = screen == Screen::Play ? mPlayDrawing : mHomeDrawing;
    ++d.frames;
    d.draws += draws;
    d.pixels += pixels;
    d.stateCalls += stateCalls;
}

void PlayStats::appendDrawing(std::string& text, const char* prefix, const Drawing& d) {
    // Also keeps the averages below from dividing by zero.
    if (d.frames == 0) return;
    char part[160];
    const double n = static_cast<double>(d.frames);
    std::snprintf(part, sizeof part, " %sdraws=%.1f %scovered_px=%.0f %sstate_calls=%.1f", prefix,
                  static_cast<double>(d.draws) / n, prefix, static_cast<double>(d.pixels) / n, prefix,
                  static_cast<double>(d.stateCalls) / n);
    text += part;
}

// After a sample, 29 unforced calls return early and the 30th reads. A forced call reads at once
// and restarts the count.
void PlayStats::samplePss(bool force) {
    if (!force && ++mFramesSinceSample < kFramesPerPssSample) return;
    mFramesSinceSample = 0;
    const double start = threadCpuSeconds();
    // A failed reading is -1, so max keeps the earlier peak.
    mPeakPssKb = std::max(mPeakPssKb, pssKilobytes());
    mSamplingSeconds += threadCpuSeconds() - start;
}

// Takes the nearest rank in a sorted copy, which leaves the recorded order alone. With 10 frames,
// q 0.5 gives rank 5, index 4, and q 0.99 gives ceil(9.9) = 10, the slowest frame. Rank 0, from q
// 0, reads the first element.
double PlayStats::quantileMs(double q) const {
    if (mFrameMs.empty()) return -1.0;
    std::vector<float> sorted(mFrameMs);
    std::sort(sorted.begin(), sorted.end());
    std::size_t rank =
        static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

double PlayStats::maxMs() const {
    return mFrameMs.empty() ? -1.0 : *std::max_element(mFrameMs.begin(), mFrameMs.end());
}

double PlayStats::meanMs() const {
    if (mFrameMs.empty()) return -1.0;
    double sum = 0.0;
    for (float ms : mFrameMs)
        sum += ms;
    return sum / static_cast<double>(mFrameMs.size());
}

std::string PlayStats::summary() const {
    char text[192];
    std::snprintf(text, sizeof text, " mean_ms=%.3f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f peak_pss_mb=%.1f",
                  meanMs(), quantileMs(0.5), quantileMs(0.99), maxMs(), mPeakPssKb >= 0 ? peakPssMb() : -1.0);
    std::string line = text;
    appendDrawing(line, "play_", mPlayDrawing);
    appendDrawing(line, "home_", mHomeDrawing);
    return line;
}

}  // namespace launcher
