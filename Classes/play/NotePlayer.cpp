/*
 * Runs a play frame by frame. initPlayer loads the chart, derives the scroll times and builds the
 * stage; each unpaused processNote then moves the views, lets the judge decide hits and misses,
 * shows the outcome and spawns the notes now due. Records live in activeNotes; those that are done
 * gather in disposalNotes and are erased together at the end of updateNode, so a record hit in one
 * frame stays valid until the next. The selection, layout loader and judging rules are shared by
 * the whole class, and the selection must be set before initPlayer reads it.
 */
#include "play/NotePlayer.h"

#include <string>
#include <utility>

#include "common/Constants.h"
#include "common/ViewSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"
#include "gameplay/GameScoreManager.h"
#include "gameplay/ParentSettings.h"
#include "play/DrumLook.h"
#include "play/GameNoteCont.h"
#include "play/GameNoteDrum.h"
#include "play/GameNoteNormal.h"

namespace {

const char* const kTag = "NotePlayer";
constexpr int kCategoryContinuous = int(Song::NoteCategory::Continuous);
// The drum's height; it stands in the middle of the screen's width.
constexpr float kDrumY = 280.0f;

NotePlayer::LayoutLoader g_layoutLoader;
// How the current play is judged; the plain rules until a play sets it. Its speed is always the
// play selection's.
Judging g_judging;
// The song, level and speed of the next play.
PlaySelection g_selection;

// Logs the failure itself and answers null, so callers only need to skip what they wanted to
// build.
engine::Node* loadLayout(const char* file) {
    engine::Node* node = g_layoutLoader.empty() ? view_support::loadLayout(file) : g_layoutLoader(file);
    if (node == nullptr) engine::log::error(kTag, "layout \"%s\" could not be loaded", file);
    return node;
}

bool isLeftLane(int direction) {
    return direction == int(Song::Direction::Left);
}

float laneX(int direction) {
    return isLeftLane(direction) ? NotePlayer::kLeftLaneX : NotePlayer::kRightLaneX;
}

}  // namespace

void NotePlayer::setPlayItem(Song::PlayItem item, double speed) {
    g_selection = PlaySelection::of(item, speed);
}

void NotePlayer::setPlaySelection(PlaySelection selection) {
    g_selection = std::move(selection);
}

const PlaySelection& NotePlayer::getPlaySelection() {
    return g_selection;
}

Song::PlayItem NotePlayer::getPlayItem() {
    return g_selection.resolve();
}

double NotePlayer::getSpeed() {
    return g_selection.getSpeed();
}

void NotePlayer::setLayoutLoader(LayoutLoader loader) {
    g_layoutLoader = loader;
}
engine::Node* NotePlayer::loadLayoutFile(const char* file) {
    return loadLayout(file);
}
int NotePlayer::getCheerCount() {
    return NoteEffects::getCheerCount();
}
void NotePlayer::resetCheerCountForTest() {
    NoteEffects::resetCheerCount();
}

NotePlayer::NotePlayer() {
    judge.setListener(this);
}

// The pointers are borrowed: the next processNote or initPlayer may delete the records behind
// them.
std::vector<NoteNode*> NotePlayer::getActiveNotes() const {
    std::vector<NoteNode*> records;
    records.reserve(activeNotes.size());
    for (const auto& record : activeNotes)
        records.push_back(record.get());
    return records;
}

NotePlayer::~NotePlayer() {
    clearPlay();
    g_judging = Judging();
}

void NotePlayer::clearPlay() {
    // Everything this player put on screen goes with it, so a replay starts from a clean stage.
    for (const auto& record : activeNotes)
        if (record->view != nullptr) record->view->removeFromParentAndCleanup(true);
    // This deletes the records, so disposalNotes briefly holds dangling pointers. Clearing a set
    // compares no elements; a find or insert there before the clear would read deleted records.
    activeNotes.clear();
    disposalNotes.clear();
    judge.clear();
    effects.clear();
    if (drumNote != nullptr) {
        // The link back is cut first, since the drum would outlive this player if something else
        // retains it. The release below pairs with the retain in initPool.
        drumNote->setNotePlayer(nullptr);
        drumNote->removeFromParentAndCleanup(true);
        drumNote->release();
        drumNote = nullptr;
    }
}

// Needed before initPlayer, as are the line bases: initPool hands them to the effect pools and
// adds the drum to the note parent.
void NotePlayer::setParentNodes(engine::Node* notes, engine::Node* effectLayer) {
    noteParent = notes;
    effectParent = effectLayer;
}

void NotePlayer::setNoteLineBase(engine::Node* left, engine::Node* right) {
    lineBaseLeft = left;
    lineBaseRight = right;
}

// Leaves the player paused, so no frame runs until setPause(false). The chart is loaded before the
// bonus notes are made from it.
void NotePlayer::initPlayer() {
    paused = true;
    chart.load(getPlayItem().noteInfo);
    chart.makeBonusNotes();
    calcScrollInfo();
    initPool();
}

int NotePlayer::hitTypeAt(double distance, int outside) {
    return getJudging().hitTypeAt(distance, outside);
}

double NotePlayer::speedFromBeat(int beat) {
    switch (beat) {
        case 2:
            // The float literals keep their single-precision rounding when widened (1.3f is about
            // 1.29999995); plain doubles would shift every derived time slightly.
            return double(1.3f);
        case 4:
            return double(1.6f);
        case 8:
            return double(1.9f);
    }
    return 1.0;
}

// Scrolling grows more slowly than the chosen speed: 2x scrolls 1.5 times as fast and 3x twice as
// fast. Callers cut the speed to an int first, so 2.9 would count as 2.
double NotePlayer::speedFromSpeed(int speed) {
    switch (speed) {
        case 2:
            return 1.5;
        case 3:
            return 2.0;
    }
    return 1.0;
}

void NotePlayer::calcScrollInfo() {
    const Song::PlayItem item = getPlayItem();
    const Song::NoteInfo* info = item.noteInfo;
    // Without a chart the earlier times and judging rules stay as they were.
    if (info == nullptr) return;
    const double beatFactor = speedFromBeat(info->beat);
    // At 120 bpm and beat 4 this is 60 / 120 / 1.6 = 0.3125 s.
    secondsPerBeat = 60.0 / info->bpm / beatFactor;
    const double speedFactor = speedFromSpeed(int(getSpeed()));
    scrollTime = secondsPerBeat * double(Constants::Define::ScreenHeight / 132) / speedFactor;
    // scrollTime covers the whole screen height; travelTime is the share from the top down to the
    // hit line, so a note spawned travelTime ahead arrives at its chart time.
    travelTime = scrollTime * (1.0 - kHitLineY / double(Constants::Define::ScreenHeight));
    // Must follow scrollTime, from which getLaneSpeed is computed. The offset goes from
    // milliseconds to seconds: 50 becomes 0.05.
    g_judging = Judging{ParentSettings::gentle(), getLaneSpeed(), ParentSettings::audioOffsetMs() / 1000.0};
}

// Works on a copy, so a selection changed during a play alters the speed at once, while the gentle
// setting and the offset stay as calcScrollInfo took them.
Judging NotePlayer::getJudging() {
    Judging judging = g_judging;
    judging.speed = getSpeed();
    return judging;
}

// Answers 0 until a scroll time is known, which avoids a division by zero.
double NotePlayer::getLaneSpeed() const {
    return scrollTime > 0.0 ? double(Constants::Define::ScreenHeight) / scrollTime : 0.0;
}

void NotePlayer::initPool() {
    clearPlay();
    effects.build(lineBaseLeft, lineBaseRight, effectParent);

    // Easy's own drum, or the drummer's when content has no easy drum.
    const char* drumFile = drum_look::layoutFor(getPlayItem().level);
    engine::Node* drumNode = loadLayout(drumFile);
    // The test compares pointers, not text. Assigning drumFile inside the call makes the error
    // below name the file that was really loaded.
    if (drumNode == nullptr && drumFile != drum_look::kDrumLayout)
        drumNode = loadLayout(drumFile = drum_look::kDrumLayout);
    auto* drum = dynamic_cast<GameNoteDrum*>(drumNode);
    if (drumNode != nullptr && drum == nullptr)
        engine::log::error(kTag, "\"%s\" has no drum at its root; the play has no drum", drumFile);
    if (drum == nullptr) return;
    drum->retain();
    drumNote = drum;
    if (noteParent != nullptr) noteParent->addChild(drum);
    drum->setPosition(float(Constants::Define::ScreenWidth / 2), kDrumY);
    drum->setDrumNoteShowTime(0.0f);
    drum->setNotePlayer(this);
    // Stays hidden until spawnDrum; the same node serves every drum section of the play.
    drum->setVisible(false);
}

void NotePlayer::processNote(double playTime) {
    // Returns before now changes, so the first frame after a pause gets a delta covering the whole
    // step of the play clock since the last one run.
    if (paused) return;
    const double last = now;
    delta = playTime - now;
    now = playTime;
    // With a travelTime of 1.5 s, a frame at 10.0 looks ahead to 11.5, the chart time of a note
    // that should start falling now.
    horizon = playTime + travelTime;

    // Comes before updateNode, because letPass there checks notes against this frame's presses.
    judge.beginFrame(last, now, getJudging(), getLaneSpeed());
    updateNode();
    const NoteJudge::LaneHits hit = judge.judgeTaps(activeNotes);
    processHit(judge.pressed(Song::Direction::Left), hit.left, judge.pressed(Song::Direction::Right),
               hit.right);
    // Comes after processHit, since ending the frame drops the hits it scores and shows.
    judge.endFrame();

    // Runs last, so a new note stands at the top for this frame and first moves in the next.
    chart.takeDue(now, horizon, *this);
}

engine::Node* NotePlayer::placeView(engine::Node* view, const Song::Note& note) {
    if (noteParent != nullptr) noteParent->addChild(view, zOrderCounter);
    // Each view gets a lower order than the one before (0, -1, -2), so earlier notes are drawn
    // over later ones.
    zOrderCounter -= 1;
    view->setPosition(laneX(note.direction), float(Constants::Define::ScreenHeight));
    return view;
}

bool NotePlayer::spawnNote(Song::Note& note) {
    const char* layout = "game_note_normal.ccbi";
    if (note.type == int(Song::NoteType::SpecialHeart)) layout = "game_note_special_hart.ccbi";
    if (note.type == int(Song::NoteType::SpecialStar)) layout = "game_note_special_star.ccbi";
    engine::Node* view = loadLayout(layout);
    if (view == nullptr) return false;
    if (auto* normal = dynamic_cast<GameNoteNormal*>(view)) {
        normal->setNoteInfo(note);
        // setFever reaches only notes already on screen, so one spawned during fever must be told
        // here.
        if (fever) normal->setFever(true);
    }
    placeView(view, note);
    activeNotes.insert(std::make_unique<NoteNode>(view, note));
    return true;
}

void NotePlayer::spawnHeld(const Song::Note& start, const Song::Note& end) {
    engine::Node* view = loadLayout("game_note_cont.ccbi");
    if (view == nullptr) return;
    if (auto* cont = dynamic_cast<GameNoteCont*>(view)) {
        // setNoteInfo cannot take the const parameters, hence the copies. Only the start becomes a
        // record; its end is known to the view alone.
        Song::Note s = start, e = end;
        cont->setNoteInfo(s, e);
        // The view lasts one speed-scaled beat beyond the span: from 4.0 to 5.0 with 0.3125 s per
        // beat at 2x gives 1 + 0.3125 / 1.5, about 1.208 s.
        const double hold = (end.time - start.time) + secondsPerBeat / speedFromSpeed(int(getSpeed()));
        cont->setShowTime(hold, float(getSpeed()), getLaneSpeed());
        if (fever) cont->setFever(true);
    }
    placeView(view, start);
    activeNotes.insert(std::make_unique<NoteNode>(view, start));
}

void NotePlayer::spawnDrum(const Song::Note& first, const Song::Note& second) {
    if (drumNote == nullptr) return;
    drumNote->setVisible(true);
    drumNote->setDrumNoteShowTime(float(second.time - first.time));
    showDrumNoteListener();
}

void NotePlayer::noteMissed(NoteNode& record) {
    showNoteFailEffect(record.note);
}

void NotePlayer::updateNode() {
    if (drumNote != nullptr) drumNote->updateGame(float(delta));
    const double v = getLaneSpeed();
    for (const auto& owned : activeNotes) {
        NoteNode* record = owned.get();
        record->addElapsedTime(delta);
        // Computed from the total elapsed time rather than stepped down each frame, so rounding
        // errors do not add up. The view must be moved before letPass, which judges by its height.
        const float y = float(double(Constants::Define::ScreenHeight) - v * record->elapsedTime);
        if (auto* cont = dynamic_cast<GameNoteCont*>(record->view);
            cont != nullptr && record->note.category == kCategoryContinuous) {
            if (record->canMove) cont->setPositionY(y);
            judge.letPass(*record, cont, v * delta);
            if (cont->isReadyToRelease()) disposalNotes.insert(record);
        } else if (auto* normal = dynamic_cast<GameNoteNormal*>(record->view)) {
            if (record->canMove) normal->setPositionY(y);
            judge.letPass(*record, nullptr, v * delta);
            // Only a failed note leaves at the bottom: where judging reaches below the screen,
            // a note still goes out as a miss.
            if (record->fail && normal->getPositionY() + 66.0f < 0.0f) disposalNotes.insert(record);
        } else {
            continue;
        }
        if (Constants::Define::DevMode && !record->counted) {
            const int iy = int(record->view->getPositionY());
            // Counts a note once, in the first frame that finds it below the hit line but still on
            // screen; counted stops repeats.
            if (iy >= 1 && iy <= 149) {
                record->counted = true;
                showNoteTest();
            }
        }
    }
    // Waits until the loop is over, because erasing from activeNotes inside it would invalidate
    // its iterator. It also takes out the notes hit in the previous frame.
    removeDisposalNotes();
}

void NotePlayer::removeDisposalNotes() {
    for (NoteNode* record : disposalNotes) {
        if (record->view != nullptr) record->view->removeFromParentAndCleanup(true);
        // The lookup compares note time and lane, so neither may change while a record is in the
        // set. The erase deletes the record, which is why its view is detached first.
        auto owned = activeNotes.find(record);
        if (owned != activeNotes.end()) activeNotes.erase(owned);
    }
    disposalNotes.clear();
}

void NotePlayer::showNoteTest() {
    testCount += 1;
    if (testCntLabel != nullptr) {
        testCntLabel->setVisible(true);
        testCntLabel->setString(std::to_string(testCount));
    }
}

void NotePlayer::setFever(bool on) {
    fever = on;
    for (const auto& owned : activeNotes) {
        NoteNode* record = owned.get();
        if (auto* normal = dynamic_cast<GameNoteNormal*>(record->view)) normal->setFever(on);
        if (auto* cont = dynamic_cast<GameNoteCont*>(record->view)) cont->setFever(on);
    }
}

void NotePlayer::touchLeftController(unsigned event) {
    judge.touch(Song::Direction::Left, event, std::nullopt);
}

void NotePlayer::touchRightController(unsigned event) {
    judge.touch(Song::Direction::Right, event, std::nullopt);
}

void NotePlayer::touchLeftController(unsigned event, double playTime) {
    judge.touch(Song::Direction::Left, event, playTime);
}

void NotePlayer::touchRightController(unsigned event, double playTime) {
    judge.touch(Song::Direction::Right, event, playTime);
}

void NotePlayer::processDrumHit() {
    // Counted even without a score manager.
    ++mDrumHits;
    if (scoreManager != nullptr) scoreManager->addScoreByDrum();
}

void NotePlayer::removeDrumNotes() {
    if (drumNote != nullptr) drumNote->setVisible(false);
}

void NotePlayer::processHit(bool lDown, bool leftHit, bool rDown, bool rightHit) {
    if (scoreManager == nullptr) return;
    // Lanes pressed in vain flash only in a frame with no accepted hit: if left hits and right
    // misses its note, right does not flash.
    if (judge.getHits().empty()) {
        processDefaultNoteLineAnimation(lDown, leftHit, rDown, rightHit);
        return;
    }
    // Each hit is copied because scoreHits answers a const list and the effect takes a changeable
    // reference.
    for (HitNote hit : judge.scoreHits())
        showNoteTouchEffect(hit);
}

void NotePlayer::processDefaultNoteLineAnimation(bool lDown, bool leftHit, bool rDown, bool rightHit) {
    if (lDown && !leftHit) {
        playNoteLineAnimation(Song::Direction::Left, Song::NoteType::None);
        if (rDown && !rightHit) playNoteLineAnimation(Song::Direction::Right, Song::NoteType::None);
    } else if (rDown && !rightHit) {
        playNoteLineAnimation(Song::Direction::Right, Song::NoteType::None);
    }
}

void NotePlayer::showNoteTouchEffect(HitNote& hit) {
    NoteNode* record = hit.node;
    Song::Note& note = record->note;
    // The end of a held note sounds as a plain note.
    int soundType = note.type;
    if (note.type == int(Song::NoteType::Continuous) && record->hitCnt == 2)
        soundType = int(Song::NoteType::Normal1);
    playSound(Song::NoteType(soundType), false);
    playNoteLineAnimation(Song::Direction(note.direction), Song::NoteType(note.type));
    const bool normalView = dynamic_cast<GameNoteNormal*>(record->view) != nullptr;
    const bool finishedCont = dynamic_cast<GameNoteCont*>(record->view) != nullptr && record->finish;
    // A plain note leaves on its hit, a held one only once finished, so the hit that starts a hold
    // keeps it on screen. Removal waits for the next updateNode, as the record is still in use.
    if (normalView || finishedCont) {
        if (Constants::Define::DevMode) showNoteTest();
        showNoteHitNode(hit);
        disposalNotes.insert(record);
    }
    showNoteHitEffect(note, hit.hitType);
    showNoteHitFlying(Song::Direction(note.direction));
}

void NotePlayer::showNoteHitNode(HitNote& hit) {
    effects.showHitNode(hit.node->note, hit.node->view, fever);
}

void NotePlayer::showNoteHitEffect(Song::Note& note, int hitType) {
    effects.showJudgement(note, hitType);
    // Hits and misses both report their type here; the points of a hit are added by the judge.
    if (scoreManager != nullptr) scoreManager->addHitType(hitType);
}

void NotePlayer::showNoteFailEffect(Song::Note& note) {
    playSound(Song::NoteType::None, true);
    // Type 1 stands for a miss, beside 2 for good and 3 for perfect.
    showNoteHitEffect(note, 1);
}

void NotePlayer::showNoteHitFlying(Song::Direction lane) {
    effects.showHitFlying(lane);
}

void NotePlayer::playNoteLineAnimation(Song::Direction lane, Song::NoteType type) {
    effects.playLineAnimation(lane, type);
}

void NotePlayer::playSound(Song::NoteType type, bool fail) {
    NoteEffects::playSound(type, fail);
}
