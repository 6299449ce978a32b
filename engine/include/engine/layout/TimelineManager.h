#pragma once
// The timelines of one loaded layout file. The reader leaves it on the file's root node as the
// root's user object (the root retains it); it drives the nodes it was built for.
//
// Running a sequence applies its values at time 0 at once (no tween from the current look) and
// then advances with the frame time while the root is on stage. Properties that other
// sequences animate and this one does not go back to the file's values. At the end the
// completion delegate is told the sequence's name, then the chained sequence (if any) starts.
// Callback keyframes run their resolved action on the root; sound keyframes are preloaded when
// the manager is built and played as effects at their time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutDocument.h"

namespace engine {

class Action;
class Node;
class Scheduler;
class TimelineDelegate;

class TimelineManager : public Ref {
  public:
    // How sound keyframes reach the speakers. By default the engine's audio engine; the game
    // installs its own effect path.
    struct SoundHooks {
        std::function<void(const std::string& file)> preload;
        std::function<void(const TimelineSoundKey& key)> play;
    };
    static void setSoundHooks(SoundHooks hooks);
    static const SoundHooks& getSoundHooks();

    // A manager for `document`'s timelines, left on `root` as its user object: the root is then
    // its only owner, so the manager never outlives the node it drives. Null on bad arguments.
    // Code that keeps a manager must not keep it past its root.
    static TimelineManager* attachTo(std::shared_ptr<const LayoutDocument> document, Node* root);
    // The manager a layout left on `node` (its user object), or null: a null node, a node not
    // read from a layout, or a user object of another kind.
    static TimelineManager* of(const Node* node);
    ~TimelineManager() override;

    // Lets `node` be driven by the tracks of `description` (a node of this manager's document).
    // The node is retained while the manager lives, unless it is the root.
    void addNode(Node* node, const LayoutNode* description);

    // --- Sequences ---------------------------------------------------------------------------
    bool hasSequence(const std::string& name) const;
    // Runs a sequence by its exact name at once; a name the file lacks does nothing (and
    // answers false).
    bool runSequence(const std::string& name);
    bool runSequence(int index);
    // The first sequence of the file ("" when it has none) and the running one ("" when idle).
    std::string getFirstSequenceName() const;
    std::string getRunningSequenceName() const;
    int getRunningSequenceIndex() const { return mRunning; }
    std::vector<std::string> getSequenceNames() const;
    // Stops whatever runs; nothing is reported and the nodes keep their current look.
    void stopAll();

    // The sequence that runs when the root enters the stage (-1: none).
    int getAutoPlaySequence() const { return mAutoPlay; }
    void setAutoPlaySequence(int index) { mAutoPlay = index; }
    // Starts the auto-play sequence if there is one; the reader calls it for every file it
    // builds, and a sub-layout that starts from visible calls it whenever it is shown.
    void runAutoPlaySequence();

    // Multiplies every keyframe time, every keyframe-to-keyframe duration and the sequence
    // lengths (2: twice as slow). Values at or below 0 are ignored.
    void setStretchFactor(float factor);
    float getStretchFactor() const { return mStretch; }

    // The completion delegate (not owned).
    void setDelegate(TimelineDelegate* delegate) { mDelegate = delegate; }
    TimelineDelegate* getDelegate() const { return mDelegate; }

    // Resolved callback keyframes: (sequence, key) -> action, retained. The reader fills them.
    void setCallbackAction(int sequence, std::size_t key, Action* action);

    // --- Retargeting ---------------------------------------------------------------------------
    // Makes `node` (of any tree) follow the tracks that the sequence `sequenceName` of this file
    // gives to the animated node number `index` (0 is the first node of the file, depth first,
    // that has tracks in that sequence). On failure answers false and says why in `reason`.
    bool retarget(Node* node, const std::string& sequenceName, int index, std::string* reason = nullptr);

    Node* getRootNode() const { return mRoot; }
    const LayoutDocument& getDocument() const { return *mDocument; }
    // Seconds into the running sequence (in stretched time).
    float getElapsed() const { return mElapsed; }

    // Makes a root restart its auto-play sequence whenever it is shown and stop every sequence
    // when hidden (sub-layouts that start from visible). The listener finds the manager through
    // the node's user object, so it stays harmless once the manager is gone.
    static void restartWhenShown(Node* root);

    // One frame: advances the running sequence by `dt` seconds. The scheduler calls it every
    // frame while a sequence runs; tests may call it directly.
    void tick(float dt);

  private:
    struct Binding;

    TimelineManager() = default;
    bool init(std::shared_ptr<const LayoutDocument> document, Node* root);
    void applyAt(float time, bool starting);
    void apply(Binding& binding, const TimelineTrack& track, float time, bool starting);
    void applyValue(Node* node, TrackProperty property, const KeyValue& value, const LayoutNode* description);
    void restoreBase(Binding& binding, TrackProperty property);
    void fireKeys(float from, float to, bool inclusiveStart);
    void startTicking();
    void stopTicking();

    std::shared_ptr<const LayoutDocument> mDocument;
    Node* mRoot = nullptr;            // not owned: the root owns this manager
    Scheduler* mScheduler = nullptr;  // not owned: the director's
    std::vector<Binding> mBindings;
    std::vector<std::vector<RefPtr<Action>>> mCallbackActions;  // per sequence, per callback key
    TimelineDelegate* mDelegate = nullptr;                      // not owned
    int mRunning = -1;
    int mAutoPlay = -1;
    float mElapsed = 0.0f;
    float mStretch = 1.0f;
    bool mFreshStart = false;
    bool mTicking = false;
};

}  // namespace engine
