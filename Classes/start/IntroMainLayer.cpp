/*
 * Plays one movie and leaves for the title when it is over. The work starts in
 * onEnterTransitionDidFinish, which chooses the movie and starts it; the player's end or error,
 * the arrow and the foreground notice then all lead to moveToNextScene. mMoviePlaying spans the
 * time from that start to the first of these events and gates the foreground notice and the back
 * key. mFirstIntroShown is the stored flag as read on entry, and it settles the movie, the arrow
 * and the way the scene is switched.
 */
#include "start/IntroMainLayer.h"

#include <cstring>

#include "bridge/NuGameProperty.h"
#include "common/Constants.h"
#include "common/TitleScene.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "start/TutorialNextArrow.h"

namespace {
const char* const kForeground = "come_to_foreground";
}  // namespace

void IntroMainLayer::moveToNextScene() {
    if (mLeaving) return;
    mLeaving = true;
    mMoviePlaying = false;
    NuGameProperty::sharedInstance()->setBool(kShownKey, true);
    engine::Scene* title = TitleScene::scene();
    engine::Director* director = engine::Director::getInstance();
    // Tests the value read on entry, not the flag stored just above, so a first run still takes
    // the fade.
    if (mFirstIntroShown)
        director->replaceScene(title);
    else
        director->replaceScene(engine::TransitionFade::create(0.2f, title));
}

void IntroMainLayer::onBtnNext(engine::Ref*, unsigned int) {
    if (!mFirstIntroShown) moveToNextScene();
}

void IntroMainLayer::onComeToForeground(engine::Ref*) {
    // The observer is registered from onEnter on, so the notice can also arrive before a movie has
    // started or after it has ended.
    if (!mMoviePlaying) return;
    mMoviePlaying = false;
    moveToNextScene();
}

void IntroMainLayer::onMoviePlayerComplete() {
    mMoviePlaying = false;
    moveToNextScene();
}

void IntroMainLayer::onMoviePlayerError() {
    // An error counts as an end, so a movie that cannot be played does not hold the player here.
    mMoviePlaying = false;
    moveToNextScene();
}

const engine::LayoutMemberTable* IntroMainLayer::getLayoutMembers() const {
    static const engine::LayoutMembers<IntroMainLayer> members{
        {"mNextArrow", &IntroMainLayer::mNextArrow},
    };
    return &members;
}

engine::MenuHandler IntroMainLayer::onResolveMenuItemSelector(engine::Ref*, const char*, engine::Node*) {
    return engine::MenuHandler();
}

engine::ControlHandler IntroMainLayer::onResolveControlSelector(engine::Ref*, const char* selectorName,
                                                                engine::Node*) {
    // The layout's selector name carries a trailing colon, which the comparison must include.
    if (std::strcmp(selectorName, "onBtnNext:") == 0)
        return engine::ControlHandler(this, &IntroMainLayer::onBtnNext);
    return engine::ControlHandler();
}

void IntroMainLayer::onEnter() {
    BaseLayer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(this, &IntroMainLayer::onComeToForeground,
                                                           kForeground);
    setLayerName(Constants::LayerName::Intro);
}

void IntroMainLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    MoviePlayerProxy* movie = MoviePlayerProxy::sharedInstance();
    movie->setViewMode(5);
    movie->setHandler(this);
    movie->startMoviePlayer();
    // Leaves before the stored flag is read, so mFirstIntroShown is still false on a fresh layer
    // and the switch fades.
    if (Constants::Define::SkipIntroMovie) {
        onMoviePlayerComplete();
        return;
    }
    mFirstIntroShown = NuGameProperty::sharedInstance()->getBool(kShownKey, false);
    if (mNextArrow) mNextArrow->setVisible(!mFirstIntroShown);
    const char* name = mFirstIntroShown ? "intro.mp4" : "first_intro.mp4";
    engine::log::debug("IntroMainLayer", "playing %s", name);
    // Set before the player is called: a callback made from within loadMovie or play clears the
    // flag, and setting it afterwards would turn it on again.
    mMoviePlaying = true;
    movie->loadMovie(name);
    movie->play();
}

void IntroMainLayer::onExit() {
    BaseLayer::onExit();
    MoviePlayerProxy* movie = MoviePlayerProxy::sharedInstance();
    movie->endMoviePlayer();
    // Another object may have registered itself in the meantime; its registration must stay.
    if (movie->getHandler() == this) movie->setHandler(nullptr);
    engine::NotificationCenter::getInstance()->removeObserver(this, kForeground);
}

void IntroMainLayer::keyBackClicked() {
    if (mMoviePlaying) BaseLayer::keyBackClicked();
}
