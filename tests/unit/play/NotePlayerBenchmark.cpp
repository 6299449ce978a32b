// One frame of a dense play: the note player's step (movement, judgement, scoring, spawning)
// plus the scheduler's update of the views, with about 60 notes on screen (20 notes a second,
// four seconds of scroll, some of it hit). The target is well under 200 µs a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "common/SoundManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "gameplay/GameScoreManager.h"
#include "play/NotePlayer.h"
#include "support/TestPaths.h"

namespace {

void BM_ProcessNoteDenseChart(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = engine::GLWindow::create(engine::GLWindow::Options());
    if (!window) {
        state.SkipWithError("no headless GL surface");
        return;
    }
    for (const char* folder : {"", "/images", "/fonts", "/sounds"})
        engine::ResourceResolver::addSearchPath(testing_support::sourceDir() + "/assets" + folder);
    engine::PoolManager::getInstance()->push();

    Song::NoteInfo chart;
    chart.beat = 3;
    chart.bpm = 60.0;  // 1 s a beat, 4 s across the screen at 1x
    for (int i = 0; i < 20 * 120; ++i) {
        Song::Note note;
        note.time = 4.0 + i * 0.05;
        note.direction = 1 + i % 2;
        note.category = 1;
        note.type = 1 + i % 3;
        note.timeSlot = i;
        chart.notes.push_back(note);
    }
    Song::PlayItem item;
    item.noteInfo = &chart;
    item.level = Song::Level::Hard;
    item.valid = true;
    NotePlayer::setPlayItem(item, 1.0);

    engine::Node* stage = engine::Node::create();
    stage->retain();
    engine::Node* layers[4];
    for (engine::Node*& layer : layers) {
        layer = engine::Node::create();
        stage->addChild(layer);
    }
    stage->onEnter();

    GameScoreManager scores;
    scores.setPlayItem(item);
    std::unique_ptr<NotePlayer> player;
    double playTime = 0.0;
    int frameNo = 0;
    auto restart = [&] {
        player = std::make_unique<NotePlayer>();
        player->setGameScoreManager(&scores);
        player->setParentNodes(layers[0], layers[1]);
        player->setNoteLineBase(layers[2], layers[3]);
        player->initPlayer();
        player->setPause(false);
        playTime = 0.0;
        // Run up to the point where the screen is full.
        for (int i = 0; i < 60 * 8; ++i)
            player->processNote(playTime += 1.0 / 60.0);
    };
    restart();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::size_t onScreen = 0;
    for (auto _ : state) {
        if (++frameNo % 5 == 0) {
            player->touchLeftController(NotePlayer::kEventTouchDown);
            player->touchRightController(NotePlayer::kEventTouchDown);
        }
        scheduler->update(1.0f / 60.0f);
        player->processNote(playTime += 1.0 / 60.0);
        SoundManager::Inst()->removeAll();
        onScreen = player->getActiveNotes().size();
        if (playTime > 4.0 + 0.05 * 20 * 110) {
            state.PauseTiming();
            restart();
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
            state.ResumeTiming();
        }
    }
    state.counters["notes_on_screen"] = double(onScreen);
    player.reset();
    stage->onExit();
    stage->release();
    engine::PoolManager::getInstance()->pop();
}
BENCHMARK(BM_ProcessNoteDenseChart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
