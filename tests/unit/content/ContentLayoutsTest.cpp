// Builds every shipped layout with the engine's layout reader on a headless GL surface, the way
// the game reads them: each tree must build without an error line, and every sprite must end up
// with a picture (a frame from the file's atlases, or an image file).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "support/HeadlessSurface.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path assets() {
    return fs::path(testing_support::sourceDir()) / "assets";
}

class ContentLayouts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        window = testing_support::openHeadlessSurface();
        if (window) {
            renderer = std::make_unique<GLRenderer>();
            if (renderer->init())
                renderer->setFrameSize(window->getDrawableWidth(), window->getDrawableHeight());
            else
                renderer.reset();
        }
        // The search folders the launcher adds, from the list that ships with the assets.
        std::ifstream list(assets() / "search_paths.txt");
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) ResourceResolver::addSearchPath((assets() / line).string());
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(window) << "no headless GL surface";
        PoolManager::getInstance()->push();
    }
    void TearDown() override { PoolManager::getInstance()->pop(); }

    static std::unique_ptr<GLWindow> window;
    static std::unique_ptr<GLRenderer> renderer;
};

std::unique_ptr<GLWindow> ContentLayouts::window;
std::unique_ptr<GLRenderer> ContentLayouts::renderer;

void collectSprites(Node* node, std::vector<Sprite*>& out) {
    // A system-font label is a sprite too; an empty one rightly has no picture.
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && !dynamic_cast<LabelTTF*>(node)) out.push_back(sprite);
    for (Node* child : node->getChildren())
        collectSprites(child, out);
}

}  // namespace

TEST_F(ContentLayouts, EveryLayoutBuildsWithPicturesAndNoErrorLine) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(assets()))
        if (entry.path().extension() == ".ccbi") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 41u);

    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> errors;
        int sink = log::addSink([&](LogPriority priority, const std::string& tag, const std::string& text) {
            if (priority == LogPriority::Error) errors.push_back(tag + ": " + text);
        });
        LayoutReader reader(nullptr);
        Node* root = reader.readNodeGraphFromFile(name);
        log::removeSink(sink);
        ASSERT_NE(root, nullptr);
        for (const auto& line : errors)
            ADD_FAILURE() << line;
        std::vector<Sprite*> sprites;
        collectSprites(root, sprites);
        for (Sprite* sprite : sprites)
            EXPECT_NE(sprite->getTexture(), nullptr) << "a sprite without a picture";
    }
}

// Draws the screens and the dialogs as the game shows them (screens at the origin, dialogs at the
// screen centre) over black, and checks that each covers as much of the screen as its art should.
// With BEATLING_RENDER_DIR set, the pictures are also written there for review.
TEST_F(ContentLayouts, ScreensAndDialogsDrawTheirArt) {
    ASSERT_TRUE(renderer);
    const char* reviewDir = std::getenv("BEATLING_RENDER_DIR");
    struct Case {
        const char* file;
        bool screen;
        double minimumCover;  // share of the screen that is not black
    };
    const Case cases[] = {
        {"title_main.ccbi", true, 0.9},
        {"home_main.ccbi", true, 0.9},
        {"tutorial_main.ccbi", true, 0.9},
        {"game_main.ccbi", true, 0.9},
        {"home_readygame.ccbi", false, 0.4},
        {"game_dlg_result.ccbi", false, 0.4},
        {"game_dlg_pause.ccbi", false, 0.15},
        {"home_dlg_needpoint.ccbi", false, 0.15},
        {"home_dlg_dailypresent_android.ccbi", false, 0.2},
    };
    renderer->setClearColor(0, 0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LayoutReader reader(nullptr);
        Node* root = reader.readNodeGraphFromFile(c.file);
        ASSERT_NE(root, nullptr);
        if (!c.screen) root->setPosition(480, 320);
        renderer->beginFrame();
        root->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        Image image;
        ASSERT_TRUE(renderer->readDesignArea(image));
        if (reviewDir) image.saveToPng(std::string(reviewDir) + "/" + c.file + ".png");
        const auto& px = image.getData();
        std::size_t lit = 0, total = px.size() / 4;
        for (std::size_t i = 0; i < total; ++i)
            if (px[i * 4] > 8 || px[i * 4 + 1] > 8 || px[i * 4 + 2] > 8) ++lit;
        EXPECT_GE(static_cast<double>(lit) / total, c.minimumCover);
    }
}
