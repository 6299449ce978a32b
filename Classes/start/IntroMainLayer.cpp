#include "start/IntroMainLayer.h"

#include <cstring>

#include "bridge/NuGameProperty.h"
#include "common/Constants.h"
#include "common/TitleScene.h"
#include "common/ViewSupport.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "start/TutorialNextArrow.h"

namespace {
const char* const kForeground = "come_to_foreground";
}  // namespace

IntroMainLayer::~IntroMainLayer() {
    engine::safeRelease(mNextArrow);
}

void IntroMainLayer::moveToNextScene() {
    if (mLeaving) return;
    mLeaving = true;
    mMoviePlaying = false;
    NuGameProperty::sharedInstance()->setBool(kShownKey, true);
    engine::Scene* title = TitleScene::scene();
    engine::Director* director = engine::Director::getInstance();
    if (mFirstIntroShown)
        director->replaceScene(title);
    else
        director->replaceScene(engine::TransitionFade::create(0.2f, title));
}

void IntroMainLayer::onBtnNext(engine::Ref*, unsigned int) {
    if (!mFirstIntroShown) moveToNextScene();
}

void IntroMainLayer::onComeToForeground(engine::Ref*) {
    if (!mMoviePlaying) return;
    mMoviePlaying = false;
    moveToNextScene();
}

void IntroMainLayer::onMoviePlayerComplete() {
    mMoviePlaying = false;
    moveToNextScene();
}

void IntroMainLayer::onMoviePlayerError() {
    mMoviePlaying = false;
    moveToNextScene();
}

bool IntroMainLayer::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this || std::strcmp(memberName, "mNextArrow") != 0) return false;
    return view_support::bindMember(mNextArrow, node, memberName);
}

engine::MenuHandler IntroMainLayer::onResolveMenuItemSelector(engine::Ref*, const char*, engine::Node*) {
    return engine::MenuHandler();
}

engine::ControlHandler IntroMainLayer::onResolveControlSelector(engine::Ref*, const char* selectorName,
                                                                engine::Node*) {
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
    if (Constants::Define::SkipIntroMovie) {
        onMoviePlayerComplete();
        return;
    }
    mFirstIntroShown = NuGameProperty::sharedInstance()->getBool(kShownKey, false);
    if (mNextArrow) mNextArrow->setVisible(!mFirstIntroShown);
    const char* name = mFirstIntroShown ? "intro.mp4" : "first_intro.mp4";
    engine::log::debug("IntroMainLayer", "playing %s", name);
    mMoviePlaying = true;
    movie->loadMovie(name);
    movie->play();
}

void IntroMainLayer::onExit() {
    BaseLayer::onExit();
    MoviePlayerProxy* movie = MoviePlayerProxy::sharedInstance();
    movie->endMoviePlayer();
    if (movie->getHandler() == this) movie->setHandler(nullptr);
    engine::NotificationCenter::getInstance()->removeObserver(this, kForeground);
}

void IntroMainLayer::keyBackClicked() {
    if (mMoviePlaying) BaseLayer::keyBackClicked();
}
