#pragma once
// The home screen on a fresh director stepping 1/60 s per frame, with the real Java host in the
// process: its downloader fetches from the repository's demo content root into a fresh data
// folder, its property store keeps the progress there, and its callbacks are drained once per
// frame as the launcher does. A headless GL surface backs the pictures; nothing is drawn.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <json/json.h>

#include "engine/scene/Node.h"
#include "support/HostedGameFixture.h"

class HomeMainLayer;
class HomeScene;

class HomeFixture : public testing_support::HostedGameFixture {
  public:
    static void SetUpTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;

    // The demo catalog's items.
    static Json::Value demoItems();
    // A catalog of `count` playable songs (the demo songs over and over, ids "<id>_<k>"), followed
    // by `extra` items.
    static std::string catalogText(int count, const Json::Value& extra = Json::Value(Json::arrayValue));
    static void loadCatalog(const std::string& text);

    // Runs the home screen as a new scene and one frame.
    HomeMainLayer* enterHome();
    HomeMainLayer* home() const;

    void frame();
    void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Runs frames until `done` holds (the host works on its own threads); false after 20 s.
    bool runUntil(const std::function<bool()>& done);

    // The first running node of kind T under `root` (depth first), or null.
    template <class T>
    static T* find(engine::Node* root) {
        if (!root) return nullptr;
        if (auto* typed = dynamic_cast<T*>(root)) return typed;
        for (engine::Node* child : root->getChildren())
            if (T* found = find<T>(child)) return found;
        return nullptr;
    }
    engine::Node* runningScene() const;
    // Fetches a file into the content store through the host's downloader, as the title screen's
    // patching would have; false when it does not arrive.
    bool fetch(const std::string& url, const std::string& checksum);
    // Whether the host's audio player (previews, song audio) is playing.
    static bool hostAudioPlaying();

  private:
    HomeScene* mHomeScene = nullptr;  // not owned
};
