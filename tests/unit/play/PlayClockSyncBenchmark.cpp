// How closely the play clock follows the song's audio in real time: a whole demo song plays on
// the host's audio player into SDL's audio device (the dummy driver on build machines) while a
// 60 Hz frame loop on the steady clock drives the song player, and the difference between the
// play clock and the audio position is sampled every frame. Counters: the median, the 95th
// percentile and the largest difference in milliseconds. BEATLING_SYNC_SONG names another song
// folder of the content.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/HostJvm.h"
#include "bridge/NuGameAudioPlayer.h"
#include "launcher/MediaServices.h"
#include "play/GameMoviePlayerForAndroid.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace {

std::string storePath(const std::string& url) {
    JNIEnv* env = HostJvm::env();
    jclass cls = env->FindClass("org/beatling/host/ContentStore");
    jobject store = env->CallStaticObjectMethod(
        cls, env->GetStaticMethodID(cls, "get", "()Lorg/beatling/host/ContentStore;"));
    jobject path = env->CallObjectMethod(
        store, env->GetMethodID(cls, "fileFor", "(Ljava/lang/String;)Ljava/nio/file/Path;"),
        env->NewStringUTF(url.c_str()));
    jclass object = env->FindClass("java/lang/Object");
    auto name = static_cast<jstring>(
        env->CallObjectMethod(path, env->GetMethodID(object, "toString", "()Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(name, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(name, chars);
    return result;
}

void BM_PlayClockFollowsTheAudio(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string& dir = testing_support::TempDataDir::forProgram("sync").path();
    HostJvmOptions options;
    options.classPath = {HostJvm::hostJarPath()};
    options.properties["beatling.dataDir"] = dir;
    std::string error;
    if (!HostJvm::start(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    static launcher::MediaServices* services = nullptr;
    if (!services) {
        services = new launcher::MediaServices();
        services->setDrawing(false);
        if (!services->registerNatives(HostJvm::env(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const char* song = std::getenv("BEATLING_SYNC_SONG");
    const std::string url = std::string("songs/") + (song ? song : "rowboat") + "/song.mp3";
    std::filesystem::copy_file(testing_support::sourceDir() + "/content/" + url, storePath(url),
                               std::filesystem::copy_options::overwrite_existing);

    std::vector<double> gaps;
    for (auto _ : state) {
        Song::MovieInfo movie;
        movie.songFile.url = url;
        Song::PlayItem item;
        item.movieInfo = &movie;
        GameMoviePlayerForAndroid player;
        player.playMovie(item);
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::microseconds(16667);
        auto last = Clock::now();
        auto next = last + frame;
        int frames = 0;
        while (player.getState() != 2) {
            std::this_thread::sleep_until(next);
            next += frame;
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            services->advance(dt);
            ++frames;
            if (frames == 2) {
                // The play starts in the frame after the first update: the clock is reset and the
                // paused stage clock gives that frame no time.
                player.resetElapsedTime();
                player.update(0.0);
                continue;
            }
            player.update(dt);
            if (frames < 2) continue;
            const double audio = NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime();
            if (audio >= 0.0) gaps.push_back(std::fabs(player.getCurrentPlayTime() - audio) * 1000.0);
        }
        player.releasePlayer();
    }
    if (gaps.empty()) return;
    std::sort(gaps.begin(), gaps.end());
    state.counters["frames"] = double(gaps.size());
    state.counters["median_ms"] = gaps[gaps.size() / 2];
    state.counters["p95_ms"] = gaps[std::min(gaps.size() - 1, gaps.size() * 95 / 100)];
    state.counters["max_ms"] = gaps.back();
}
BENCHMARK(BM_PlayClockFollowsTheAudio)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
