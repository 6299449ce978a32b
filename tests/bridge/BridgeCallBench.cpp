// What one bridge call costs: a host static call that answers a value (property read), and a
// host-to-game callback dispatched through the VM (the patcher's progress callback), in µs.
#include <benchmark/benchmark.h>

#include <string>

#include "bridge/HostJvm.h"
#include "bridge/JniCall.h"
#include "bridge/NuGamePatcher.h"
#include "bridge/NuGameProperty.h"
#include "support/TempDataDir.h"

namespace {

// The static initialiser runs once per process, so both benchmarks share one VM and its start is
// not timed. A failed start is remembered as well: later calls answer false without trying again.
bool startHost() {
    static bool started = [] {
        HostJvmOptions options;
        options.classPath = {HostJvm::hostJarPath()};
        options.properties["beatling.dataDir"] =
            testing_support::TempDataDir::forProgram("bridge-bench").path();
        std::string error;
        return HostJvm::start(options, &error) && HostJvm::loadLibrary(BRIDGE_TEST_LIBRARY, &error);
    }();
    return started;
}

class Listener : public NuGamePatcherHandler {
  public:
    const char* onNuPatcherCheckToBeUpdatedFile(const char*) override { return "null"; }
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override {}
    // Keeps the value so that the benchmark has something to read at the end.
    void onNuPatcherDownloadStatus(float percent) override { last = percent; }
    void onNuPatcherFirstTimeAppInstall() override {}
    float last = 0;
};

// The property is stored before the loop, so the timed part is the read alone.
void PropertyRead(benchmark::State& state) {
    if (!startHost()) return state.SkipWithError("no Java host");
    NuGameProperty::sharedInstance()->setInt("bench", 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(NuGameProperty::sharedInstance()->getInt("bench", 0));
}
BENCHMARK(PropertyRead)->Unit(benchmark::kMicrosecond);

// Each pass calls the host's static method with two ints, as the signature (II)V says; looking up
// the singleton and setting the handler stay outside the timing.
void CallbackThroughTheVm(benchmark::State& state) {
    if (!startHost()) return state.SkipWithError("no Java host");
    Listener listener;
    NuGamePatcher::sharedInstance()->setHandlerImpl(&listener);
    for (auto _ : state)
        jnicall::callStaticVoid("bench", "org/beatling/host/NuGamePatcher", "onNotiDownloadStatus", "(II)V",
                                1, 2);
    // The listener lives on this function's stack, so the handler must be cleared before it goes
    // out of scope.
    NuGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    benchmark::DoNotOptimize(listener.last);
}
BENCHMARK(CallbackThroughTheVm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
