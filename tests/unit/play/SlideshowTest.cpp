// The slideshow behind the lanes: how many screenshots it loads for the window, that two changes
// in a row never show the same picture, that missing files only make it shorter, and that the
// previous picture goes 0.5 s after a change.
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/platform/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "play/GameImageMoviePlayer.h"

namespace {

// Fixture that keeps one root node in a running scene and one catalog record in info. A test first
// fills info through screenshots(), then calls start(), which hangs a slideshow under root;
// setting a window is needed only where its size matters.
class SlideshowTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        srand48(7);
        scene = engine::Scene::create();
        root = engine::Node::create();
        scene->addChild(root);
        director->runWithScene(scene);
        frame();
        // item holds the address of info, so screenshots added later are seen through item without
        // setting it again.
        item.itemInfo = &info;
    }
    void TearDown() override {
        // view is a member of this fixture, so the director has to drop its address before the
        // fixture is destroyed.
        director->setOpenGLView(nullptr);
        // Cleanup goes by the urls still in the list; a test that clears the list must remove its
        // stored files first.
        for (const Song::DownloadItem& shot : info.screenshotList)
            removeStored(shot.url);
        PlayFixture::TearDown();
    }
    // `present` screenshots in the store, `missing` more in the catalog only.
    void screenshots(int present, int missing = 0) {
        // Numbering restarts at 0 on each call, so a second call reuses the same urls. The present
        // files take the lowest numbers: screenshots(1, 4) stores shot0 and only lists shot1 to
        // shot4.
        for (int i = 0; i < present + missing; ++i) {
            Song::DownloadItem shot;
            shot.url = "songs/unit/shot" + std::to_string(i) + ".png";
            if (i < present)
                storeCopy(shot.url, "content/songs/twinkle/screenshot" + std::to_string(i % 3 + 1) + ".png");
            info.screenshotList.push_back(shot);
        }
    }
    GameImageMoviePlayer* start() {
        GameImageMoviePlayer* slideshow = GameImageMoviePlayer::create();
        slideshow->setPlayItem(item, root);
        root->addChild(slideshow);
        return slideshow;
    }
    void windowOfPixels(float width, float height) {
        view.setFrameSize(width, height);
        view.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
        director->setOpenGLView(&view);
    }
    static int visibleCount(const std::vector<engine::Sprite*>& images) {
        int n = 0;
        for (engine::Sprite* image : images)
            n += image->isVisible();
        return n;
    }

    engine::Scene* scene = nullptr;
    engine::Node* root = nullptr;
    Song::ItemInfo info;
    Song::PlayItem item;
    engine::GLView view;
};

TEST_F(SlideshowTest, SmallWindowsLoadThreePicturesAndLargerOnesFive) {
    screenshots(7);
    const struct {
        float width, height;
        // 800 x 533 against 801 x 534 pins the boundary, and 533 x 800 checks it with the sides
        // swapped. Seven stored screenshots exceed both limits, so the catalog never decides the
        // count.
        std::size_t images;
    } cases[] = {{800, 533, 3}, {533, 800, 3}, {640, 427, 3}, {801, 534, 5}, {960, 640, 5}, {1920, 1080, 5}};
    for (const auto& c : cases) {
        // Clears the previous case's slideshow and pictures, which would otherwise add to the
        // child count below: three pictures and the slideshow itself make 4.
        root->removeAllChildren();
        windowOfPixels(c.width, c.height);
        GameImageMoviePlayer* slideshow = start();
        EXPECT_EQ(slideshow->getImages().size(), c.images) << c.width << " x " << c.height;
        EXPECT_EQ(root->getChildrenCount(), c.images + 1);  // the pictures sit under the root
        for (engine::Sprite* image : slideshow->getImages()) {
            EXPECT_EQ(image->getParent(), root);
            EXPECT_TRUE(image->fadesOverPicture()) << "a change is drawn as one pass of both pictures";
        }
    }
}

TEST_F(SlideshowTest, TwoChangesInARowNeverShowTheSamePictureAndTheFirstIsNeverTheFirstLoaded) {
    screenshots(5);
    for (int run = 0; run < 20; ++run) {
        root->removeAllChildren();
        GameImageMoviePlayer* slideshow = start();
        ASSERT_EQ(slideshow->getImages().size(), 5u);
        EXPECT_NE(slideshow->getLastShownIndex(), 0);
        EXPECT_EQ(slideshow->getCurrentImage(),
                  slideshow->getImages()[std::size_t(slideshow->getLastShownIndex())]);
        int last = slideshow->getLastShownIndex();
        std::set<int> seen{last};
        for (int change = 0; change < 30; ++change) {
            // Calling playNext directly forces a change without running three seconds of frames.
            slideshow->playNext(0.0f);
            EXPECT_NE(slideshow->getLastShownIndex(), last);
            last = slideshow->getLastShownIndex();
            seen.insert(last);
        }
        // Two pictures taking turns would pass the check against the last index; asking for three
        // different ones out of five rules that out.
        EXPECT_GE(seen.size(), 3u);
    }
}

TEST_F(SlideshowTest, MissingFilesGiveFewerPicturesAndOnePictureShowsOnce) {
    screenshots(1, 4);
    GameImageMoviePlayer* slideshow = start();
    ASSERT_EQ(slideshow->getImages().size(), 1u);
    engine::Sprite* only = slideshow->getImages()[0];
    EXPECT_EQ(slideshow->getCurrentImage(), only);
    EXPECT_TRUE(only->isVisible());
    slideshow->playNext(0.0f);
    EXPECT_EQ(slideshow->getPreviousImage(), nullptr);  // no second change happened

    root->removeAllChildren();
    // The files must go while the list still names them: shot0 would otherwise stay stored, and
    // the next call lists that url again as missing.
    for (const Song::DownloadItem& shot : info.screenshotList)
        removeStored(shot.url);
    info.screenshotList.clear();
    screenshots(0, 3);
    slideshow = start();
    EXPECT_TRUE(slideshow->getImages().empty());
    EXPECT_EQ(slideshow->getCurrentImage(), nullptr);
    // 200 frames run past the 180 that make up three seconds, so the time of a change passes with
    // no pictures to show.
    runFrames(200);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(SlideshowTest, APictureChangesEveryThreeSecondsAndThePreviousGoesHalfASecondLater) {
    screenshots(3);
    GameImageMoviePlayer* slideshow = start();
    engine::Sprite* first = slideshow->getCurrentImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOpacity(), 0);  // it fades in
    runFrames(30);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(visibleCount(slideshow->getImages()), 1);
    // With the 30 frames above this makes 179, one short of the change at 180.
    runFrames(149);
    EXPECT_EQ(slideshow->getCurrentImage(), first);
    frame();  // 3 s
    engine::Sprite* second = slideshow->getCurrentImage();
    EXPECT_NE(second, first);
    EXPECT_EQ(slideshow->getPreviousImage(), first);
    EXPECT_EQ(visibleCount(slideshow->getImages()), 2);
    // The incoming picture has to lie above the outgoing one, since both are visible during the
    // fade.
    EXPECT_GT(second->getZOrder(), first->getZOrder());
    runFrames(29);
    EXPECT_EQ(visibleCount(slideshow->getImages()), 2);
    // Frame 31 after the change, one beyond the exact half second at 30.
    runFrames(2);  // 0.5 s: the fade-in has ended
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(slideshow->getPreviousImage(), nullptr);
    EXPECT_EQ(visibleCount(slideshow->getImages()), 1);
}

}  // namespace
