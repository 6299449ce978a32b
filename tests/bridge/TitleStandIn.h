#pragma once
// The title screen's part in patching, for bridge tests: answers the file selection it was
// given, counts completions and records every catalog and progress report.

#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "bridge/NuGamePatcher.h"

namespace bridgetest {

class TitleStandIn : public NuGamePatcherHandler {
  public:
    const char* onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) override {
        catalogs.push_back(catalogJson);
        return answer.c_str();
    }
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override { ++completions; }
    void onNuPatcherDownloadStatus(float percent) override { percents.push_back(percent); }
    void onNuPatcherFirstTimeAppInstall() override {}

    std::string answer = "null\n";
    std::vector<std::string> catalogs;
    std::vector<float> percents;
    int completions = 0;
};

// Runs one patch to its completion with `title` as the handler; false when it never completes.
inline bool patchOnce(TitleStandIn& title) {
    NuGamePatcher* patcher = NuGamePatcher::sharedInstance();
    patcher->setHandlerImpl(&title);
    patcher->initPatcher("cms", "app");
    bool completed = drainUntil([&] { return title.completions > 0; });
    // Nothing else arrives after the completion.
    for (int i = 0; i < 20; ++i, sleepMs(5))
        drain();
    patcher->setHandlerImpl(nullptr);
    return completed;
}

}  // namespace bridgetest
