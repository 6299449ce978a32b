#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes. For tests that read and write files.

#include <string>

namespace testing_support {

class TempDataDir {
  public:
    TempDataDir();
    ~TempDataDir();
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
