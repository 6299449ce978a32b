/*
 * Runs a FrameLoop over stages that write down their calls, and checks their order, the frame
 * numbers and the moment the loop stops. The recorder raises its stop flag during present(), and
 * the loop learns of it through wantsToStop().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/FrameLoop.h"

namespace {

using launcher::FrameLoop;

// Writes down the stages as the loop calls them.
class Recorder : public launcher::FrameStages {
  public:
    void input(long frame) override { log.push_back("input" + std::to_string(frame)); }
    void hostQueue(long frame) override { log.push_back("host" + std::to_string(frame)); }
    void directorFrame(long frame) override { log.push_back("director" + std::to_string(frame)); }
    void capture(long frame) override { log.push_back("capture" + std::to_string(frame)); }
    void present(long frame) override {
        log.push_back("present" + std::to_string(frame));
        // Raised in the last stage, so the frame that asks for the stop is complete. Frames count
        // from 0, so the default of -1 matches none.
        if (frame == stopAfter) stop = true;
    }
    bool wantsToStop() const override { return stop; }
    std::vector<std::string> log;
    long stopAfter = -1;
    bool stop = false;
};

TEST(FrameLoop, RunsTheStagesInTheirFixedOrderFrameAfterFrame) {
    Recorder stages;
    FrameLoop loop(stages);
    EXPECT_EQ(2, loop.run(2));
    EXPECT_EQ((std::vector<std::string>{"input0", "host0", "director0", "capture0", "present0", "input1",
                                        "host1", "director1", "capture1", "present1"}),
              stages.log);
    EXPECT_EQ(2, loop.getFrame());
}

TEST(FrameLoop, StopsWhenAStageAsksOrAtTheLimit) {
    Recorder stages;
    stages.stopAfter = 3;
    FrameLoop loop(stages);
    // Without a limit the flag alone ends the run: frames 0 to 3 make four.
    EXPECT_EQ(4, loop.run(std::nullopt));
    EXPECT_EQ("present3", stages.log.back());

    Recorder limited;
    FrameLoop again(limited);
    again.runFrame();
    // The result covers this call alone: a limit of 3 less the one frame already run gives 2,
    // while getFrame() gives the total of 3.
    EXPECT_EQ(2, again.run(3));  // the limit counts every frame run, the first one too
    EXPECT_EQ(3, again.getFrame());
}

}  // namespace
