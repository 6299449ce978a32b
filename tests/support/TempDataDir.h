#pragma once
// A fresh directory under the system's temporary directory ($TMPDIR, else /tmp), removed with
// everything in it when the object goes: the one way tests make scratch folders, so a whole test
// run leaves nothing behind.

#include <string>

namespace testing_support {

class TempDataDir {
  public:
    // Named "beatling-<tag>-<random>", so a folder left by a killed run says whose it was.
    explicit TempDataDir(const std::string& tag = "test");
    ~TempDataDir();

    // A folder shared by a whole test program (one per tag), removed when the program ends.
    static const TempDataDir& forProgram(const std::string& tag);
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // The directory, without a trailing slash.
    const std::string& path() const { return mPath; }
    // Writes `contents` to the relative path (creating folders) and answers the full path.
    std::string write(const std::string& relative, const std::string& contents) const;

  private:
    std::string mPath;
};

}  // namespace testing_support
