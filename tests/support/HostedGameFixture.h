#pragma once
// A director fixture for tests that run the game with the real Java host in the process: once per
// test program, a headless GL surface backs the pictures, the repository's assets are on the search
// path, the host starts with its property store in a fresh data folder (removed when the program
// ends), and the launcher's media services answer the host on a fixed step without drawing.
//
// Header-only on purpose: only the programs that link the host and the launcher include it, so the
// support library itself stays free of both.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RegisterNodeLoader.h"
#include "bridge/HostJvm.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "launcher/MediaServices.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessSurface.h"
#include "support/TempDataDir.h"
#include "support/TestPaths.h"

namespace testing_support {

class HostedGameFixture : public DirectorFixture {
  public:
    struct HostOptions {
        // Names the data folder, "beatling-<tag>-..." in the temporary folder, so a leftover one
        // says whose it is.
        std::string tag;
        // Folders below the repository's "assets" that the resolver searches, in order.
        std::vector<std::string> assetFolders{"", "/images", "/fonts", "/sounds"};
        // Host properties besides "beatling.dataDir".
        std::map<std::string, std::string> properties;
    };

    // Starts all of the above; a second call in the same program does nothing. Fails the calling
    // test (fatally) when the GL surface, the data folder, the host or the natives cannot be had.
    static void startHost(const HostOptions& hostOptions) {
        if (services) return;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        window = openHeadlessSurface();
        ASSERT_TRUE(window) << "no headless GL surface";
        for (const std::string& folder : hostOptions.assetFolders)
            engine::ResourceResolver::addSearchPath(testing_support::sourceDir() + "/assets" + folder);

        dataDir = TempDataDir::forProgram(hostOptions.tag).path();
        ASSERT_FALSE(dataDir.empty()) << "cannot make a data folder for " << hostOptions.tag;
        HostJvmOptions options;
        options.classPath = {HostJvm::hostJarPath()};
        options.properties = hostOptions.properties;
        options.properties["beatling.dataDir"] = dataDir;
        std::string error;
        ASSERT_NE(HostJvm::start(options, &error), nullptr) << error;
        services = new launcher::MediaServices();
        services->setFixedStep(true);
        services->setDrawing(false);
        ASSERT_TRUE(services->registerNatives(HostJvm::env(), error)) << error;
        // As the app does before its first screen: every screen reads its layouts through the
        // registry.
        RegisterNodeLoader::Inst();
    }

    // Set once the host is up; the services live until the program ends, as the host does.
    static inline launcher::MediaServices* services = nullptr;
    static inline std::string dataDir;

  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        ASSERT_NE(services, nullptr) << "the host did not start; see the first test's failure";
    }

  private:
    static inline std::unique_ptr<engine::GLWindow> window;
};

}  // namespace testing_support
