#pragma once
// The play on a fresh director stepping 1/60 s per frame, with the real Java host in the process:
// the host's audio player plays into the launcher's media services, whose positions follow the
// fixed step, and the host's property store keeps the progress in a fresh data folder. A headless
// GL surface backs the pictures; nothing is drawn. Sounds the game queues in a frame are recorded
// (and not played).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostedGameFixture.h"

class PlayFixture : public testing_support::HostedGameFixture {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    static void SetUpTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the audio moves on by the step, then the director runs a frame.
    void frame();
    void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void runSeconds(double seconds) { runFrames(int(seconds * 60.0 + 0.5)); }

    // The content store's file for a url (where the host's downloads put it).
    static std::string storePath(const std::string& url);
    // A silent 16-bit mono WAV of `seconds` stored under `url`.
    static void storeSilence(const std::string& url, double seconds);
    // Copies a file of the repository into the store under `url`.
    static void storeCopy(const std::string& url, const std::string& repositoryFile);
    static void removeStored(const std::string& url);

    // How often `effect` was queued since the test began, and the whole record.
    int count(const std::string& effect) const;
    std::vector<std::string> effects;

  private:
    void collectSounds();
};
