/*
 * Loads the effect nodes of a play ahead of time and replays them on demand. build fills four maps
 * of pools and the nodes list; the show methods and playLineAnimation then take the next node from
 * the pool of their key, make it visible and run its timeline, doing nothing when they get no
 * node. Note sounds are separate from the pools: playSound is static, works without build and
 * shares one cheer counter across the process.
 */
#include "play/NoteEffects.h"

#include <cstdio>
#include <cstdlib>

#include "common/SoundManager.h"
#include "common/Util.h"
#include "engine/scene/Node.h"
#include "play/GameNoteBarBase.h"
#include "play/GameNoteNormalHit.h"
#include "play/NotePlayer.h"

namespace {

// Counts note sounds since the last cheer. It outlives any single NoteEffects, so the count runs
// on into the next play unless resetCheerCount is called.
int g_cheerCount = 0;

// Where the hit-flying effects stand: on the hit line, and how far right of its origin the right
// one's layout is drawn.
constexpr float kHitFlyingY = float(NotePlayer::kHitLineY);
constexpr float kRightHitFlyingDrawnAt = 317.0f;

float laneX(int direction) {
    return direction == int(Song::Direction::Left) ? NotePlayer::kLeftLaneX : NotePlayer::kRightLaneX;
}

}  // namespace

NoteEffects::~NoteEffects() {
    clear();
}

int NoteEffects::getCheerCount() {
    return g_cheerCount;
}

void NoteEffects::resetCheerCount() {
    g_cheerCount = 0;
}

void NoteEffects::clear() {
    for (engine::Node* node : nodes) {
        // Leaving the parent comes before release, because release gives up the reference taken in
        // add and may destroy the node.
        node->removeFromParentAndCleanup(true);
        node->release();
    }
    // The pools were handed these same nodes, so they have to be emptied together with the list.
    nodes.clear();
    lineBarPools.clear();
    hitFlyingPools.clear();
    judgeLabelPools.clear();
    hitNodePools.clear();
}

GameAnimationPool* NoteEffects::find(std::map<int, GameAnimationPool>& pools, int key) {
    // A map does not move its elements, so the pointer stays good until clear empties the map.
    return &pools[key];  // a pool asked for before it exists is an empty one
}

engine::Node* NoteEffects::add(std::map<int, GameAnimationPool>& pools, int key, const char* layout,
                               engine::Node* parent) {
    engine::Node* node = NotePlayer::loadLayoutFile(layout);
    // A layout that does not load just leaves its pool one node short.
    if (node == nullptr) return nullptr;
    // This reference keeps the node alive even when it has no parent; clear gives it back.
    node->retain();
    nodes.push_back(node);
    if (parent != nullptr) parent->addChild(node);
    pools[key].addNode(node);
    return node;
}

void NoteEffects::build(engine::Node* laneLeft, engine::Node* laneRight, engine::Node* effects) {
    // Building again starts from empty pools, so old nodes are not left on their parents beside
    // the new ones.
    clear();
    for (int i = 0; i < 3; ++i) {
        add(lineBarPools, kLaneLeft, "game_note_bar_base.ccbi", laneLeft);
        add(lineBarPools, kLaneRight, "game_note_bar_base.ccbi", laneRight);
    }
    add(hitNodePools, kHitNodeNormal, "game_note_normal_hit.ccbi", effects);
    add(hitNodePools, kHitNodeNormal, "game_note_normal_hit.ccbi", effects);
    add(hitNodePools, kHitNodeSpecialHeart, "game_note_special_star_hit.ccbi", effects);
    add(hitNodePools, kHitNodeSpecialStar, "game_note_special_hart_hit.ccbi", effects);
    for (int i = 0; i < 2; ++i) {
        add(judgeLabelPools, HitPerfect, "game_note_hit_perfect.ccbi", effects);
        add(judgeLabelPools, HitGood, "game_note_hit_good.ccbi", effects);
        add(judgeLabelPools, HitMiss, "game_note_hit_miss.ccbi", effects);
    }
    for (int i = 0; i < 2; ++i) {
        if (engine::Node* left = add(hitFlyingPools, kLaneLeft, "game_note_effect.ccbi", effects))
            left->setPosition(NotePlayer::kLeftLaneX, kHitFlyingY);
        // The right effect's layout is drawn 317 points to the right of its origin, so its origin
        // sits that far left of the lane.
        if (engine::Node* right = add(hitFlyingPools, kLaneRight, "game_note_effect_right.ccbi", effects))
            right->setPosition(NotePlayer::kRightLaneX - kRightHitFlyingDrawnAt, kHitFlyingY);
    }
}

void NoteEffects::showHitNode(const Song::Note& note, const engine::Node* where, bool fever) {
    int key = 0;
    if (note.category == int(Song::NoteCategory::Normal) ||
        note.category == int(Song::NoteCategory::Continuous))
        key = kHitNodeNormal;
    else if (note.category == int(Song::NoteCategory::Special))
        key = note.type;
    else
        return;
    engine::Node* node = find(hitNodePools, key)->getNextNode();
    if (node == nullptr) return;
    if (key == kHitNodeNormal) {
        if (auto* burst = dynamic_cast<GameNoteNormalHit*>(node)) {
            // setInfo takes a non-const reference, so the const note is copied first.
            Song::Note copy = note;
            burst->setInfo(copy, fever);
        }
    }
    // The view's position is used unconverted; without a view the burst stays where it last stood.
    if (where != nullptr) node->setPosition(where->getPosition());
    node->setVisible(true);
    Util::traverseAndRunAnimation(node, "Default Timeline");
}

void NoteEffects::showJudgement(const Song::Note& note, int hitType) {
    engine::Node* label = find(judgeLabelPools, hitType)->getNextNode();
    if (label == nullptr) return;
    label->setVisible(true);
    label->setPosition(laneX(note.direction), 250.0f);
    Util::traverseAndRunAnimation(label, "Default Timeline");
}

void NoteEffects::showHitFlying(Song::Direction lane) {
    engine::Node* node = find(hitFlyingPools, laneKey(lane))->getNextNode();
    if (node == nullptr) return;
    node->setVisible(true);
    Util::traverseAndRunAnimation(node, "Default Timeline");
}

void NoteEffects::playLineAnimation(Song::Direction lane, Song::NoteType type) {
    // The cast gives null both for no node and for a node of another class, so one check covers
    // the two.
    auto* bar = dynamic_cast<GameNoteBarBase*>(find(lineBarPools, laneKey(lane))->getNextNode());
    if (bar == nullptr) return;
    bar->setVisible(true);
    bar->setNoteBarByType(type);
    Util::traverseAndRunAnimation(bar, "Default Timeline");
}

void NoteEffects::playSound(Song::NoteType type, bool fail) {
    // A failure has one sound for all types and does not count toward a cheer.
    if (fail) {
        SoundManager::Inst()->enqueueEffect("game_note_fail.mp3");
        return;
    }
    switch (type) {
        case Song::NoteType::Normal1:
        case Song::NoteType::Normal2:
        case Song::NoteType::Normal3:
            SoundManager::Inst()->enqueueEffect("game_note_default.wav");
            break;
        case Song::NoteType::Continuous:
            SoundManager::Inst()->enqueueEffect("game_note_cont.mp3");
            break;
        case Song::NoteType::SpecialHeart:
        case Song::NoteType::SpecialStar:
            SoundManager::Inst()->enqueueEffect("note_touch_special.mp3");
            SoundManager::Inst()->enqueueEffect("game_state9.mp3");
            // Special notes leave here, before the count.
            return;
        default:
            return;
    }
    // Every tenth note sound of the process adds one of eight cheers.
    g_cheerCount += 1;
    if (g_cheerCount >= 10) {
        g_cheerCount = 0;
        char name[32];
        // The remainder is 0 to 7, so the names run from 1 to 8: a draw of 15 gives 7 and
        // game_cheer8.mp3.
        std::snprintf(name, sizeof name, "game_cheer%d.mp3", int(lrand48() % 8 + 1));
        SoundManager::Inst()->enqueueEffect(name);
    }
}
