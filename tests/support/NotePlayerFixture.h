#pragma once
// A play on a real scene graph: the note player, a score manager and the note views made from
// the game's own layouts through the class registry, on a headless GL surface. Frames run on a
// fixed 1/60 s step through the engine's scheduler; the sounds queued in a frame are collected.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/RegisterNodeLoader.h"
#include "common/SoundManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/StageTimeManager.h"
#include "play/GameDrumChar.h"
#include "play/GameDrumProgress.h"
#include "play/GameNoteBarBase.h"
#include "play/GameNoteCont.h"
#include "play/GameNoteContCover.h"
#include "play/GameNoteDrum.h"
#include "play/GameNoteNormal.h"
#include "play/GameNoteNormalHit.h"
#include "play/NotePlayer.h"
#include "support/HeadlessSurface.h"

class NotePlayerFixture : public ::testing::Test {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    // The registry's reader, except for the layouts a test makes unreadable.
    engine::Node* load(const char* file) {
        loads[file] += 1;
        if (failLayouts.count(file) != 0) return nullptr;
        return RegisterNodeLoader::Inst()->loadNodeFromLayout(file);
    }

    static void SetUpTestSuite() {
        window = testing_support::openHeadlessSurface();
        testing_support::addAssetFolders();
    }
    static void TearDownTestSuite() { window.reset(); }

  protected:
    void SetUp() override {
        ASSERT_TRUE(window) << "no headless GL surface";
        engine::PoolManager::getInstance()->push();
        NotePlayer::setLayoutLoader(NotePlayer::LayoutLoader(this, &NotePlayerFixture::load));
        NotePlayer::resetCheerCountForTest();
        SoundManager::Inst()->removeAll();
        StageTimeManager::Inst()->restart();
        stage = engine::Node::create();
        stage->retain();
        for (engine::Node** layer : {&noteLayer, &effectLayer, &laneLeft, &laneRight}) {
            *layer = engine::Node::create();
            stage->addChild(*layer);
        }
        stage->onEnter();
        chart.id = "fixture";
        chart.beat = 4;
        chart.bpm = 120.0;
    }

    void TearDown() override {
        player.reset();
        stage->onExit();
        stage->release();
        NotePlayer::setPlayItem(Song::PlayItem(), 1.0);
        NotePlayer::setLayoutLoader(NotePlayer::LayoutLoader());
        SoundManager::Inst()->removeAll();
        engine::PoolManager::getInstance()->pop();
    }

    static Song::Note note(double time, int direction, int category, int type, int slot) {
        Song::Note n;
        n.time = time;
        n.direction = direction;
        n.category = category;
        n.type = type;
        n.timeSlot = slot;
        return n;
    }

    // Starts a play of `chart` at a speed and level, unpaused, at play time 0.
    void start(double speed, Song::Level level = Song::Level::Easy) {
        Song::PlayItem item;
        item.noteInfo = &chart;
        item.level = level;
        item.valid = true;
        NotePlayer::setPlayItem(item, speed);
        scores.setPlayItem(item);
        player.reset();
        player = std::make_unique<NotePlayer>();
        player->setGameScoreManager(&scores);
        player->setParentNodes(noteLayer, effectLayer);
        player->setNoteLineBase(laneLeft, laneRight);
        player->initPlayer();
        player->setPause(false);
        playTime = 0.0;
        collectSounds();
        drainPool();
    }

    // One frame: the scheduler (note lifetimes, timers, timelines), the stage clock, the player.
    void frame(double dt = kStep) {
        playTime += dt;
        engine::Director::getInstance()->getScheduler()->update(float(dt));
        StageTimeManager::Inst()->updateGame(dt);
        player->processNote(playTime);
        collectSounds();
        drainPool();
    }
    // As the director does after every frame.
    static void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
    void runUntil(double t) {
        while (playTime + kStep <= t + 1e-9)
            frame();
    }
    // Runs to the frame before `t`, sends `event` to the left and/or the right lane, and runs the
    // frame at `t` that judges it.
    void touchAt(double t, bool left, bool right, unsigned event = NotePlayer::kEventTouchDown) {
        runUntil(t - kStep);
        if (left) player->touchLeftController(event);
        if (right) player->touchRightController(event);
        frame();
    }
    // The sound queue keeps one entry per file per frame; what a frame queued is recorded here.
    void collectSounds() {
        for (const std::string& e : SoundManager::Inst()->queuedEffects())
            effects.push_back(e);
        SoundManager::Inst()->removeAll();
    }

    std::vector<NoteNode*> active() const { return player->getActiveNotes(); }
    int count(const std::string& effect) const {
        int n = 0;
        for (const std::string& e : effects)
            n += e == effect;
        return n;
    }
    static bool shows(engine::Sprite* sprite, const char* picture) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(picture);
        return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
    }

    // The timeline the node's layout is running, empty when none runs or it has no layout.
    static std::string running(engine::Node* node) {
        auto* manager = engine::TimelineManager::of(node);
        return manager != nullptr ? manager->getRunningSequenceName() : std::string();
    }

    static std::unique_ptr<engine::GLWindow> window;
    engine::Node* stage = nullptr;
    engine::Node* noteLayer = nullptr;
    engine::Node* effectLayer = nullptr;
    engine::Node* laneLeft = nullptr;
    engine::Node* laneRight = nullptr;
    Song::NoteInfo chart;
    GameScoreManager scores;
    std::unique_ptr<NotePlayer> player;
    double playTime = 0.0;
    std::set<std::string> failLayouts;
    std::map<std::string, int> loads;
    std::vector<std::string> effects;
};

inline std::unique_ptr<engine::GLWindow> NotePlayerFixture::window;
