/*
 * Builds each path once, on first use, so the returned references stay valid afterwards.
 */
#include "support/TestPaths.h"

namespace testing_support {

const std::string& sourceDir() {
    static const std::string dir = BEATLING_SOURCE_DIR;
    return dir;
}

const std::string& testDataDir() {
    static const std::string dir = sourceDir() + "/tests/data";
    return dir;
}

}  // namespace testing_support
