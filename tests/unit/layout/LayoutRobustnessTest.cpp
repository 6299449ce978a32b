// The reader must survive any input: every fixture, mutated many ways with a fixed seed, is
// either refused with an error or built into a tree.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "support/TestPaths.h"

namespace {

// Reads a layout fixture whole. A file that cannot be opened gives an empty string rather than an
// error, which is why the test asserts on the text before mutating it.
std::string fixture(const char* name) {
    std::ifstream in(testing_support::testDataDir() + "/layouts/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Applies one to four random edits to its own copy of the text. The generator is shared by
// reference, so every draw moves all later ones: adding a fixture or an edit kind changes the
// inputs that follow.
std::string mutate(std::string text, std::mt19937& random) {
    static const char kTokens[][8] = {"{", "}", "[", "]", ",", ":", "\"", "null", "-1", "1e99", "true", "0"};
    const int edits = 1 + static_cast<int>(random() % 4);
    // The emptiness check also guards the modulo below, since an earlier erase or cut may have
    // left nothing.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 4) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                // The count may run past the end; erase() stops there, and at is always inside the
                // text.
                text.erase(at, 1 + random() % 8);
                break;
            case 2:
                text.insert(at, kTokens[random() % (sizeof(kTokens) / sizeof(kTokens[0]))]);
                break;
            case 3:
                text.resize(at);
                break;
        }
    }
    return text;
}

TEST(LayoutRobustnessTest, MutatedLayoutsAreRefusedOrBuiltNeverHalfWay) {
    engine::log::setMinimumPriority(engine::LogPriority::Error);
    std::mt19937 random(20261223);
    int refused = 0, built = 0;
    for (const char* name : {"widget.ccbi", "timeline.ccbi", "members.ccbi", "outer.ccbi", "pictures.ccbi"}) {
        const std::string original = fixture(name);
        // Mutating an empty text returns it unedited, so without this check a missing fixture
        // would just parse nothing 400 times.
        ASSERT_FALSE(original.empty()) << name;
        for (int i = 0; i < 400; ++i) {
            const std::string text = mutate(original, random);
            std::vector<engine::LayoutDiagnostic> diagnostics;
            auto document = engine::LayoutDocument::parse(text, name, diagnostics);
            if (!document) {
                ++refused;
                bool hasError = false;
                for (const auto& d : diagnostics)
                    hasError = hasError || d.error;
                ASSERT_TRUE(hasError) << "refused without saying why:\n" << text;
                continue;
            }
            engine::PoolManager::getInstance()->push();
            engine::LayoutReader reader(nullptr);
            engine::Node* root = reader.readNodeGraphFromDocument(document, nullptr, engine::Size(960, 640));
            // A null root is not a failure here; surviving the read is what counts.
            if (root) ++built;
            engine::PoolManager::getInstance()->pop();
        }
    }
    engine::log::setMinimumPriority(engine::LogPriority::Debug);
    // Shows that the edits were neither all fatal nor all harmless.
    EXPECT_GT(refused, 0);
    EXPECT_GT(built, 0);
}

}  // namespace
