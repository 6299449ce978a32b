#pragma once
// Small helpers of the whole-app tests: a file's bytes, and a scratch folder per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/TempDataDir.h"

namespace scenetest {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test with a fresh folder of its own ("<temp>/beatling-<kind>-..."), removed after it.
class ScratchDirTest : public testing::Test {
  protected:
    explicit ScratchDirTest(const char* kind) : mKind(kind) {}
    void SetUp() override {
        mScratch = std::make_unique<testing_support::TempDataDir>(mKind);
        dir = mScratch->path();
    }
    void TearDown() override { mScratch.reset(); }

    std::filesystem::path dir;

  private:
    std::string mKind;
    std::unique_ptr<testing_support::TempDataDir> mScratch;
};

}  // namespace scenetest
