#pragma once
// `--play SONG[:LEVEL[:SPEED]]`: straight into a song, for bots, demos and whole-song checks.
//
// It reads the catalog of the local content folder, has the host fetch the song's audio and the
// chosen chart into its content store (as the ready-game dialog does), then loads the chart,
// stores the play selection and switches to the play screen. LEVEL is easy, normal or hard
// (default easy), SPEED 1, 2 or 3 (default 1).

#include <string>

#include "NuGameContentProxy.h"

namespace launcher {

class PlayStarter : public NuGameContentProxyHandler {
  public:
    enum class State { Idle, Fetching, Started, Failed };

    ~PlayStarter() override;

    // Parses the text of the option; false with the reason when it is malformed.
    static bool parse(const std::string& text, std::string& song, int& level, int& speed, std::string& error);

    // Reads the catalog and starts the two downloads. False (logged) when the song or its chart
    // is not in the catalog or the host refuses a download.
    bool begin(const std::string& spec, const std::string& contentDir);
    // Runs the host's callbacks until both files are in (or a download failed, or `timeoutMs`
    // passed), so that fixed-step runs start the song on the same frame every time.
    bool waitForFiles(int timeoutMs);
    // Once both files are in the store: the chart, the selection and the switch to the play
    // screen. Call once per frame after the host queue ran.
    void update();

    State getState() const { return mState; }
    const std::string& getError() const { return mError; }

    void onNuGameContentProxyDownloadState(const char* url, unsigned long long downloadedBytes,
                                           unsigned long long totalBytes, DownloadState state) override;

  private:
    void fail(const std::string& why);

    State mState = State::Idle;
    std::string mError;
    std::string mSong;
    int mLevel = 1;
    int mSpeed = 1;
    std::string mSongUrl;
    std::string mChartUrl;
    bool mSongIn = false;
    bool mChartIn = false;
    bool mRegistered = false;
};

}  // namespace launcher
