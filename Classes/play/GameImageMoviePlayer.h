#pragma once
// The slow slideshow behind the lanes: a few of the song's screenshots, one at a time, each
// fading in while it drifts and zooms for three seconds. The next picture is never the one just
// shown. The pictures are children of the root the slideshow is given (not of the slideshow), so
// they sit behind the notes in the root's place.

#include <vector>

#include "common/GameObject.h"
#include "gameplay/Song.h"

namespace engine {
class Sprite;
}

class GameImageMoviePlayer : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameImageMoviePlayer)

    // Seconds between pictures, and how long the previous one stays under the new one's fade.
    static constexpr float kChangeInterval = 3.0f;
    static constexpr double kOverlapSeconds = 0.5;

    // At most 3 pictures on a window whose larger side is 800 pixels or less, else 5.
    static int imageLimit();

    // Loads up to imageLimit() screenshots of the item, in a shuffled order, as hidden sprites
    // under `root`, then shows the first and schedules the next every kChangeInterval.
    void setPlayItem(Song::PlayItem& item, engine::Node* root);
    // Shows another picture than the last one shown.
    void playNext(float dt);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    const std::vector<engine::Sprite*>& getImages() const { return mImages; }
    int getLastShownIndex() const { return mLastShownIndex; }
    engine::Sprite* getCurrentImage() const { return mCurrentImage; }
    engine::Sprite* getPreviousImage() const { return mPreviousImage; }

  protected:
    GameImageMoviePlayer() = default;

  private:
    int mLastShownIndex = 0;
    int mZCounter = 0;
    double mTimeSinceChange = 0.0;
    bool mShownOnce = false;                  // a single picture is shown only once
    engine::Sprite* mCurrentImage = nullptr;  // not owned: one of mImages
    engine::Sprite* mPreviousImage = nullptr;
    std::vector<engine::Sprite*> mImages;  // not owned: children of the root
};
