#pragma once
// What a play shows and sounds around the notes, apart from the notes themselves: the pools of
// lane flashes, hit bursts, judgement labels and flying effects, and the note sounds with their
// cheer. The note player decides when; this part only knows how.
//
// Ownership: the pooled nodes are retained here and added to the parents given to build; clear
// (and the destructor) takes them off their parents.

#include <map>
#include <vector>

#include "gameplay/GameAnimationPool.h"
#include "gameplay/Song.h"

namespace engine {
class Node;
}

class NoteEffects {
  public:
    // The keys of the pools: the lane pools (line bars, flying effects) by lane, the judgement
    // labels by hit type, the hit bursts by kHitNode... (the specials by their type).
    static constexpr int kLaneLeft = int(Song::Direction::Left);
    static constexpr int kLaneRight = int(Song::Direction::Right);
    static constexpr int kHitNodeNormal = 1;
    static constexpr int kHitNodeSpecialHeart = int(Song::NoteType::SpecialHeart);
    static constexpr int kHitNodeSpecialStar = int(Song::NoteType::SpecialStar);
    // Every lane other than the left one is the right one.
    static int laneKey(Song::Direction lane) {
        return lane == Song::Direction::Left ? kLaneLeft : kLaneRight;
    }

    NoteEffects() = default;
    ~NoteEffects();
    NoteEffects(const NoteEffects&) = delete;
    NoteEffects& operator=(const NoteEffects&) = delete;

    // Fills the pools: three flashes under each lane base, the bursts, labels and flying
    // effects under `effects` (any parent may be null: the nodes are then pooled unplaced).
    void build(engine::Node* laneLeft, engine::Node* laneRight, engine::Node* effects);
    // Takes every pooled node off its parent and forgets it.
    void clear();

    GameAnimationPool* getLineBarPool(int lane) { return find(lineBarPools, lane); }
    GameAnimationPool* getHitNodePool(int key) { return find(hitNodePools, key); }
    GameAnimationPool* getJudgeLabelPool(int hitType) { return find(judgeLabelPools, hitType); }
    GameAnimationPool* getHitFlyingPool(int lane) { return find(hitFlyingPools, lane); }

    // The burst of a hit note at `where` (a note view's position); nothing for categories other
    // than normal, held and special.
    void showHitNode(const Song::Note& note, const engine::Node* where, bool fever);
    // The judgement label of a hit type over the note's lane.
    void showJudgement(const Song::Note& note, int hitType);
    void showHitFlying(Song::Direction lane);
    void playLineAnimation(Song::Direction lane, Song::NoteType type);
    // The note sounds through the sound queue; every tenth normal or held note sound of the
    // process adds one of eight cheers.
    static void playSound(Song::NoteType type, bool fail);
    static int getCheerCount();
    static void resetCheerCount();

  private:
    static GameAnimationPool* find(std::map<int, GameAnimationPool>& pools, int key);
    engine::Node* add(std::map<int, GameAnimationPool>& pools, int key, const char* layout,
                      engine::Node* parent);

    std::map<int, GameAnimationPool> lineBarPools;
    std::map<int, GameAnimationPool> hitFlyingPools;
    std::map<int, GameAnimationPool> judgeLabelPools;
    std::map<int, GameAnimationPool> hitNodePools;
    std::vector<engine::Node*> nodes;  // every pooled node, retained
};
