#pragma once
// Small helpers of the whole-app tests: a file's bytes, and a scratch folder per test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scenetest {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test with a fresh folder of its own ("<temp>/beatling-<kind>-<pid>-<test>"), removed after it.
class ScratchDirTest : public testing::Test {
  protected:
    explicit ScratchDirTest(const char* kind) : kind_(kind) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("beatling-" + kind_ + "-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;

  private:
    std::string kind_;
};

}  // namespace scenetest
