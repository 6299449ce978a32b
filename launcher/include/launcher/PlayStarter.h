#pragma once
// `--play SONG[:LEVEL[:SPEED]]`: straight into a song, for bots, demos and whole-song checks.
//
// It has the host's patcher bring the catalog up to date from the content source (a server or a
// local folder), has the host fetch the song's audio and the chosen chart into its content store
// (as the ready-game dialog does), then loads the chart, stores the play selection and switches
// to the play screen. LEVEL is easy, normal or hard
// (default easy), SPEED 1, 2 or 3 (default 1).

#include <string>

#include "bridge/NuGameContentProxy.h"
#include "bridge/NuGamePatcher.h"

namespace launcher {

class PlayStarter : public NuGameContentProxyHandler, public NuGamePatcherHandler {
  public:
    enum class State { Idle, Patching, Fetching, Started, Failed };

    ~PlayStarter() override;

    // Parses the text of the option; false with the reason when it is malformed.
    static bool parse(const std::string& text, std::string& song, int& level, int& speed, std::string& error);

    // Starts the catalog's patch; the downloads follow when it completes. False (logged) when the
    // option is malformed.
    bool begin(const std::string& spec);
    // Runs the host's callbacks until the catalog is patched and both files are in (or the song
    // is not in the catalog, a download failed, or `timeoutMs` passed), so that fixed-step runs
    // start the song on the same frame every time.
    bool waitForFiles(int timeoutMs);
    // Once both files are in the store: the chart, the selection and the switch to the play
    // screen. Call once per frame after the host queue ran.
    void update();

    State getState() const { return mState; }
    const std::string& getError() const { return mError; }

    void onNuGameContentProxyDownloadState(const char* url, unsigned long long downloadedBytes,
                                           unsigned long long totalBytes, DownloadState state) override;

    const char* onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) override;
    void onNuPatcherEventPopupClosed(bool) override {}
    void onNuPatcherPatchComplete() override;
    void onNuPatcherDownloadStatus(float) override {}
    void onNuPatcherFirstTimeAppInstall() override {}

  private:
    void fail(const std::string& why);
    // With the patched catalog: finds the song and level and starts the two downloads.
    void startDownloads(const std::string& catalog);

    State mState = State::Idle;
    std::string mError;
    std::string mSong;
    int mLevel = 1;
    int mSpeed = 1;
    std::string mSongUrl;
    std::string mChartUrl;
    std::string mPatchSelection;  // the last answer to the patcher's file selection
    bool mSongIn = false;
    bool mChartIn = false;
    bool mRegistered = false;
};

}  // namespace launcher
