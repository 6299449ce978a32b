#pragma once
// Where a test finds the files it reads: the source tree the tests were built from (assets,
// content, layouts) and the tests' own data folder in it. The one place that knows them.

#include <string>

namespace testing_support {

// The repository's root, without a trailing slash.
const std::string& sourceDir();
// tests/data of that tree, without a trailing slash.
const std::string& testDataDir();

}  // namespace testing_support
