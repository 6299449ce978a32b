/*
 * Drives the stages in a fixed order, giving each the same frame number.
 */
#include "launcher/FrameLoop.h"

namespace launcher {

void FrameLoop::runFrame() {
    mStages.input(mFrame);
    mStages.hostQueue(mFrame);
    mStages.directorFrame(mFrame);
    mStages.capture(mFrame);
    mStages.present(mFrame);
    ++mFrame;
}

long FrameLoop::run(std::optional<long> limit) {
    long ran = 0;
    // Compared with mFrame, which carries over between calls, not with `ran`.
    while (!limit || mFrame < *limit) {
        runFrame();
        ++ran;
        if (mStages.wantsToStop()) break;
    }
    return ran;
}

}  // namespace launcher
