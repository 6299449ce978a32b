/*
 * Runs a slideshow of song screenshots on sprites that belong to the root node. setPlayItem loads
 * them hidden and starts a repeating timer; playNext picks one, puts it on top and animates it.
 * The per-frame update hides the picture before it once the new one has faded in. onExit drops the
 * borrowed pointers.
 */
#include "play/GameImageMoviePlayer.h"

#include <stdlib.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "NuGamePatcher.h"
#include "TamoUtil.h"
#include "common/Constants.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {
using Constants::Define::ScreenHeight;
using Constants::Define::ScreenWidth;

// A random non-negative number of the process's 48-bit generator.
long randomNumber() {
    return lrand48();
}
}  // namespace

int GameImageMoviePlayer::imageLimit() {
    engine::Size pixels = engine::Director::getInstance()->getWinSizeInPixels();
    return std::max(pixels.width, pixels.height) <= 800.0f ? 3 : 5;
}

void GameImageMoviePlayer::setPlayItem(Song::PlayItem& item, engine::Node* root) {
    if (!root) return;
    std::vector<int> order;
    if (item.itemInfo) {
        order.resize(item.itemInfo->screenshotList.size());
        std::iota(order.begin(), order.end(), 0);
        // A Fisher-Yates shuffle: position p swaps with a random one from 0 to p, so the limit
        // below takes a random selection.
        for (std::size_t p = 1; p < order.size(); ++p)
            std::swap(order[p], order[std::size_t(randomNumber() % long(p + 1))]);
    }
    const int limit = imageLimit();
    for (int i = 0; i < int(order.size()) && i < limit; ++i) {
        const Song::DownloadItem& shot = item.itemInfo->screenshotList[std::size_t(order[std::size_t(i)])];
        std::string path = NuGamePatcher::sharedInstance()->getPatchFilePath(shot.url.c_str());
        // A missing or unloadable picture still uses up its place: with a limit of 5 and two
        // failures, 3 are shown.
        if (path.empty()) continue;
        engine::Sprite* sprite = engine::Sprite::create(path);
        if (!sprite) continue;
        // Each picture fades in over the one before, both over the whole screen: one pass of both.
        sprite->setFadesOverPicture(true);
        sprite->setPosition(float(ScreenWidth / 2), float(ScreenHeight / 2));
        sprite->setVisible(false);
        root->addChild(sprite);
        mImages.push_back(sprite);
    }
    // The timer first fires after a full interval, so the first picture is shown by hand.
    schedule(&GameImageMoviePlayer::playNext, kChangeInterval);
    playNext(0.0f);
}

void GameImageMoviePlayer::playNext(float) {
    const int count = int(mImages.size());
    if (count == 0) return;
    int pick = 0;
    if (count == 1) {
        if (mShownOnce) return;
    } else {
        do {
            // Draws again until the index differs from the last, which needs at least two pictures
            // to end.
            pick = int(randomNumber() % count);
        } while (pick == mLastShownIndex);
    }
    mShownOnce = true;
    mLastShownIndex = pick;
    mTimeSinceChange = 0.0;
    mPreviousImage = mCurrentImage;
    mCurrentImage = mImages[std::size_t(pick)];

    engine::Sprite* sprite = mCurrentImage;
    const engine::Point centre(float(ScreenWidth / 2), float(ScreenHeight / 2));
    sprite->stopAllActions();
    sprite->setVisible(true);
    sprite->setScale(1.0f);
    sprite->setOpacity(0);
    sprite->setPosition(centre);
    // The anchor sits above the middle so the zoom grows mostly downwards, past the lanes' foot.
    const float k = 1.0f - float(int(ScreenHeight - 100)) / float(ScreenHeight);
    // k equals 100 / ScreenHeight; a height of 800 would give 0.125 and an anchor at 0.5625.
    sprite->setAnchorPoint(engine::Point(0.5f, 0.5f + 0.5f * k));
    const double e = TamoUtil::random(0.0f, 1.0f);
    const double f = TamoUtil::random(0.0f, 1.0f);
    // Start and end scales are drawn separately, so a picture may zoom in or out, but neither
    // falls below 1 + k.
    const float startScale = float((1.0 + k) + e / 3.0);
    const float endScale = float((1.0 + k) + f / 3.0);
    // The drift limit grows with the end scale: f = 0.75 gives 3 * 31 = 93, so 0 to 92 per axis.
    // The added 1 keeps the divisor above zero.
    const long range = 3 * (long(f / 3.0 * 120.0) + 1);
    engine::Point end = centre;
    const float dx = float(randomNumber() % range);
    const float dy = float(randomNumber() % range);
    // One coin toss signs both axes, so the drift goes either up both or down both.
    if (randomNumber() & 1) {
        end = engine::Point(centre.x + dx, centre.y + dy);
    } else {
        end = engine::Point(centre.x - dx, centre.y - dy);
    }
    sprite->setScale(startScale);
    sprite->setPosition(centre);
    // The rising counter puts each new picture above all earlier ones, including a reused one.
    if (sprite->getParent())
        sprite->getParent()->reorderChild(sprite, mZCounter);
    else
        sprite->setZOrder(mZCounter);
    ++mZCounter;
    sprite->runAction(engine::Spawn::create(engine::FadeTo::create(0.5f, 255),
                                            engine::MoveTo::create(3.0f, end),
                                            engine::ScaleTo::create(3.0f, endScale)));
}

void GameImageMoviePlayer::update(float dt) {
    mTimeSinceChange += dt;
    // The overlap equals the 0.5 s fade, so the old picture goes only when it is covered.
    if (mTimeSinceChange > kOverlapSeconds && mPreviousImage) {
        mPreviousImage->stopAllActions();
        mPreviousImage->setVisible(false);
        mPreviousImage = nullptr;
    }
}

void GameImageMoviePlayer::onEnter() {
    GameObject::onEnter();
    scheduleUpdate();
}

void GameImageMoviePlayer::onExit() {
    GameObject::onExit();
    unscheduleUpdate();
    mCurrentImage = nullptr;
    mPreviousImage = nullptr;
    // The root keeps the sprites; only their actions are stopped before the list lets go of them.
    for (engine::Sprite* image : mImages)
        image->stopAllActions();
    mImages.clear();
}
