// Opening another app's store page from a catalog record through the real host: only an https
// store address is ever opened, by running the configured program with the address as its one
// argument (never a shell), so nothing in the catalog's texts can run a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeJvm.h"
#include "bridge/NuGameAppLaunch.h"

namespace fs = std::filesystem;

namespace {

class AppLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bridgetest::startJvm();
        // The opener writes each argument it gets on a line of its own.
        opener = bridgetest::dataDir() + "/opener.sh";
        args = bridgetest::dataDir() + "/args.txt";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args
                              << ".part'\nmv '" << args << ".part' '" << args << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        bridgetest::setHostProperty("beatling.opener", opener);
    }
    void TearDown() override {
        bridgetest::setHostProperty("beatling.opener", "");
        bridgetest::setHostProperty("beatling.storeUrl", "");
    }
    // The arguments the opener was run with (waits a little for it to have run).
    std::vector<std::string> openerArgs() {
        for (int i = 0; i < 400 && !fs::exists(args); ++i)
            bridgetest::sleepMs(5);
        std::ifstream in(args);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string opener, args;
};

TEST_F(AppLaunchTest, TheStorePageOpensWithOneArgumentAndNoShell) {
    bridgetest::setHostProperty("beatling.storeUrl", "https://store.example/app?id=");
    const std::string marker = bridgetest::dataDir() + "/ran";
    AppLaunchInfo info{"googlemarket", "org.beatling.paint", "beatlingpaint",
                       "paint; touch '" + marker + "' $(touch " + marker + ")"};
    EXPECT_TRUE(NuGameAppLaunch::sharedInstance()->installApp(info));
    std::vector<std::string> got = openerArgs();
    ASSERT_EQ(got.size(), 1u) << "one address, one argument";
    EXPECT_EQ(got[0].rfind("https://store.example/app?id=paint%3B+touch+", 0), 0u) << got[0];
    EXPECT_EQ(got[0].find(' '), std::string::npos) << got[0];
    bridgetest::sleepMs(50);
    EXPECT_FALSE(fs::exists(marker)) << "a text of the catalog ran as a command";
}

TEST_F(AppLaunchTest, OnlyHttpsStoreAddressesAreOpened) {
    AppLaunchInfo info{"googlemarket", "org.beatling.paint", "beatlingpaint", "paint"};
    for (const char* store :
         {"http://store.example/?id=", "file:///etc/passwd?", "javascript:alert(1)//", ""}) {
        bridgetest::setHostProperty("beatling.storeUrl", store);
        EXPECT_FALSE(NuGameAppLaunch::sharedInstance()->installApp(info)) << store;
    }
    bridgetest::setHostProperty("beatling.storeUrl", "https://store.example/?id=");
    info.appid = "";
    EXPECT_FALSE(NuGameAppLaunch::sharedInstance()->installApp(info)) << "no app id, nothing to open";
    bridgetest::sleepMs(50);
    EXPECT_FALSE(fs::exists(args)) << "the opener ran";
}

}  // namespace
