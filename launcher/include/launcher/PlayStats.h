#pragma once
// What `--stats` reports about a play: the main thread's CPU time of each frame of the play
// (its Ready frames included, where the song starts), summed up as median, 99th percentile and
// maximum, and the peak proportional set size of the run (shared library pages counted by the
// share this process has of them, unlike the resident size).

#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

class PlayStats {
  public:
    // Around each frame, on the main thread. `inPlay` says whether the frame belongs to the play.
    void frameStarted();
    void frameEnded(bool inPlay);

    // The drawing work of a drawn frame (draw calls, covered pixels, GL state calls), summed
    // apart for the frames of the play and those of the home screen.
    enum class Screen { Other, Play, Home };
    void addDrawing(Screen screen, unsigned int draws, std::uint64_t pixels, unsigned int stateCalls);

    // Samples the proportional set size now and then (every call while `force`).
    void samplePss(bool force = false);
    // The CPU time the samples took, so far: walking the page tables is the meter's work, and a
    // play's CPU figure leaves it out.
    double samplingSeconds() const { return mSamplingSeconds; }

    std::size_t frameCount() const { return mFrameMs.size(); }
    // The q-quantile (0..1) of the play's frame times in ms, nearest rank; -1 with no frames.
    double quantileMs(double q) const;
    double maxMs() const;
    double meanMs() const;
    double peakPssMb() const { return static_cast<double>(mPeakPssKb) / 1024.0; }

    // The main thread's CPU time in seconds.
    static double threadCpuSeconds();
    // This process's proportional set size in kB from /proc/self/smaps_rollup; -1 when unknown.
    static long pssKilobytes();

    // " mean_ms=... p50_ms=... p99_ms=... max_ms=... peak_pss_mb=..." for the stats line, then
    // per drawn frame of the play and of home: draws, covered pixels and state calls.
    std::string summary() const;

  private:
    struct Drawing {
        std::uint64_t frames = 0, draws = 0, pixels = 0, stateCalls = 0;
    };
    static void appendDrawing(std::string& text, const char* prefix, const Drawing& drawing);

    Drawing mPlayDrawing;
    Drawing mHomeDrawing;
    double mFrameStart = 0.0;
    std::vector<float> mFrameMs;
    long mPeakPssKb = -1;
    unsigned int mFramesSinceSample = 0;
    double mSamplingSeconds = 0.0;
};

}  // namespace launcher
