/*
 * Hosts a note player for tests by routing its static hooks for layouts, sounds and timelines to
 * the fixture, which answers with hand-built nodes and keeps a record. A test fills the chart,
 * calls start, then advances with frame or runUntil and reads the active notes and the records.
 * The hooks, the play item and the stage clock are shared by the whole process, so each test sets
 * them up afresh and the teardown clears the hooks and the item. Calling frame before start would
 * use a null player.
 */
#pragma once
// A play on a real scene graph without drawing: the note player, a score manager and real note
// views. The views are put together in code the way their layouts put them together (the same
// classes and members), the sounds and timelines asked for are recorded, and frames run on a
// fixed 1/60 s step through the engine's scheduler.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/NotePlayer.h"
#include "gameplay/StageTimeManager.h"
#include "presentation/GameDrumChar.h"
#include "presentation/GameDrumProgress.h"
#include "presentation/GameNoteBarBase.h"
#include "presentation/GameNoteCont.h"
#include "presentation/GameNoteContCover.h"
#include "presentation/GameNoteDrum.h"
#include "presentation/GameNoteNormal.h"
#include "presentation/GameNoteNormalHit.h"

class NotePlayerFixture : public ::testing::Test {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    engine::Node* load(const char* file) {
        const std::string name = file;
        // Counted before the failure check, so a load that is made to fail still shows up in the
        // record.
        loads[name] += 1;
        if (failLayouts.count(name) != 0) return nullptr;
        if (name == "game_note_normal.ccbi" || name == "game_note_special_hart.ccbi" ||
            name == "game_note_special_star.ccbi") {
            auto* view = GameNoteNormal::create();
            engine::Node* sprite = engine::Node::create();
            view->addChild(sprite);
            view->setNoteSprite(sprite);
            return view;
        }
        if (name == "game_note_cont.ccbi") {
            auto* view = GameNoteCont::create();
            engine::Node* head = engine::Node::create();
            engine::Node* body = engine::Node::create();
            body->setContentSize(engine::Size(60.0f, 132.0f));
            // The anchor is the middle of the bottom edge, so a change of the body's height leaves
            // that edge in place. The tail is anchored the same way.
            body->setAnchorPoint(engine::Point(0.5f, 0.0f));
            engine::Node* tail = engine::Node::create();
            tail->setAnchorPoint(engine::Point(0.5f, 0.0f));
            auto* cover = GameNoteContCover::create();
            // The cast gives the braced list a single element type; without it the loop would not
            // compile. The children go in body first, while setParts takes the head first.
            for (engine::Node* part : {body, tail, head, static_cast<engine::Node*>(cover)})
                view->addChild(part);
            view->setParts(head, body, tail, cover);
            return view;
        }
        if (name == "game_note_bar_base.ccbi") {
            auto* bar = GameNoteBarBase::create();
            engine::Node* sprite = engine::Node::create();
            bar->addChild(sprite);
            bar->setDefaultSprite(sprite);
            return bar;
        }
        if (name == "game_note_normal_hit.ccbi") {
            auto* hit = GameNoteNormalHit::create();
            engine::Node* sprite = engine::Node::create();
            hit->addChild(sprite);
            hit->setNoteSprite(sprite);
            return hit;
        }
        if (name == "game_note_drum.ccbi") {
            auto* drum = GameNoteDrum::create();
            auto* character = GameDrumChar::create();
            auto* progress = GameDrumProgress::create();
            drum->addChild(character);
            drum->addChild(progress);
            drum->setParts(character, progress);
            return drum;
        }
        // A name not handled above still gets a plain node, so only names in failLayouts yield
        // null.
        return engine::Node::create();
    }
    void queueEffect(const char* file) { effects.push_back(file); }
    // The node is stored as a bare pointer without a retain: compare it, but do not use it once
    // the note may be gone.
    void runTimeline(engine::Node* node, const char* name) { timelines.push_back({node, name}); }

  protected:
    void SetUp() override {
        // Pushed before any node is made, so objects autoreleased during the test land in this
        // pool and go when the teardown pops it.
        engine::PoolManager::getInstance()->push();
        NotePlayer::setLayoutLoader(NotePlayer::LayoutLoader(this, &NotePlayerFixture::load));
        NotePlayer::setEffectQueue(NotePlayer::EffectQueue(this, &NotePlayerFixture::queueEffect));
        NotePlayer::setTimelineRunner(NotePlayer::TimelineRunner(this, &NotePlayerFixture::runTimeline));
        NotePlayer::resetCheerCountForTest();
        // Clears both the time and a pause that an earlier test may have left on the shared clock.
        StageTimeManager::Inst()->restart();
        stage = engine::Node::create();
        // Keeps the stage alive until the release in the teardown. The four layers need no retain
        // of their own, since the stage holds them as children.
        stage->retain();
        for (engine::Node** layer : {&noteLayer, &effectLayer, &laneLeft, &laneRight}) {
            *layer = engine::Node::create();
            stage->addChild(*layer);
        }
        // The fixture runs no scene, so the stage is entered by hand; onExit in the teardown is
        // its counterpart.
        stage->onEnter();
        chart.id = "fixture";
        chart.beat = 4;
        chart.bpm = 120.0;
    }

    void TearDown() override {
        // The player goes first, while the layers and lanes it was given still exist.
        player.reset();
        stage->onExit();
        stage->release();
        // The static play item points at this fixture's chart and the hooks hold this fixture, so
        // all are replaced before it is destroyed.
        NotePlayer::setPlayItem(Song::PlayItem(), 1.0);
        NotePlayer::setLayoutLoader(NotePlayer::LayoutLoader());
        NotePlayer::setEffectQueue(NotePlayer::EffectQueue());
        NotePlayer::setTimelineRunner(NotePlayer::TimelineRunner());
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
        // The item holds a pointer to the chart, not a copy.
        item.noteInfo = &chart;
        item.level = level;
        item.valid = true;
        // Static, so the item and speed are in place before the player is constructed.
        NotePlayer::setPlayItem(item, speed);
        scores.setPlayItem(item);
        player = std::make_unique<NotePlayer>();
        player->setGameScoreManager(&scores);
        player->setParentNodes(noteLayer, effectLayer);
        player->setNoteLineBase(laneLeft, laneRight);
        // Comes after the score manager, parent layers and lanes have been handed over.
        player->initPlayer();
        player->setPause(false);
        // A second start in one test resets only this time: the stage clock and the records carry
        // on.
        playTime = 0.0;
    }

    // One frame: the scheduler (note lifetimes, timers), the stage clock, then the player.
    void frame(double dt = kStep) {
        // Advanced first, so the player sees the time at the end of the frame: 1/60 s on the first
        // one, not 0. It also runs on while the stage clock is paused.
        playTime += dt;
        engine::Director::getInstance()->getScheduler()->update(float(dt));
        StageTimeManager::Inst()->updateGame(dt);
        player->processNote(playTime);
    }
    // Takes an absolute play time, not a duration. From 0, a target of 0.51 runs 30 frames and
    // stops at 0.5, as one more would reach 0.517. The 1e-9 keeps rounding in the summed steps
    // from costing the last frame when the target is a whole number of steps.
    void runUntil(double t) {
        while (playTime + kStep <= t + 1e-9)
            frame();
    }

    // The list is a copy, but its pointers are not owned and can go stale after the next frame.
    std::vector<NoteNode*> active() const { return player->getActiveNotes(); }
    int count(const std::string& effect) const {
        int n = 0;
        for (const std::string& e : effects)
            n += e == effect;
        return n;
    }

    engine::Node* stage = nullptr;
    engine::Node* noteLayer = nullptr;
    engine::Node* effectLayer = nullptr;
    engine::Node* laneLeft = nullptr;
    engine::Node* laneRight = nullptr;
    // Declared before the score manager and the player, so it is destroyed after both.
    Song::NoteInfo chart;
    GameScoreManager scores;
    std::unique_ptr<NotePlayer> player;
    double playTime = 0.0;
    std::map<std::string, int> loads;
    // Looked up on every load, so a test can make a layout fail, or work again, in the middle of a
    // play.
    std::set<std::string> failLayouts;
    std::vector<std::string> effects;
    std::vector<std::pair<engine::Node*, std::string>> timelines;
};
