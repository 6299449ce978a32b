/*
 * Plays the timelines of a layout on the nodes built from it. A manager belongs to its root as the
 * root's user object; the reader adds the animated nodes and callback actions, then runs a
 * sequence. Running one poses the nodes at time zero and schedules tick, which advances the clock,
 * applies the tracks and fires the sound and callback keys passed since the last step. At the end
 * it tells the delegate and goes on to the chained sequence, if there is one. mRunning is the
 * sequence being played, or negative for none, and mElapsed is in stretched time.
 */
#include "engine/layout/TimelineManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "LayoutRenderSupport.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutGeometry.h"
#include "engine/layout/TimelineDelegate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

TimelineManager::SoundHooks defaultHooks() {
    TimelineManager::SoundHooks hooks;
    hooks.preload = [](const std::string& file) { AudioEngine::getInstance()->preloadEffect(file); };
    hooks.play = [](const TimelineSoundKey& key) { AudioEngine::getInstance()->playEffect(key.file); };
    return hooks;
}

// Allocated once and not deleted, so the hooks stay usable for code that runs while static objects
// are being destroyed.
TimelineManager::SoundHooks& hooksSlot() {
    static TimelineManager::SoundHooks* hooks = new TimelineManager::SoundHooks(defaultHooks());
    return *hooks;
}

// Files already preloaded: a note view spawned many times a second must not ask again.
std::unordered_set<std::string>& preloaded() {
    static auto* files = new std::unordered_set<std::string>();
    return *files;
}

std::uint8_t toByte(float v) {
    // Rounds before clamping: 127.6 gives 128, 300 gives 255 and -4 gives 0. Without the clamp, a
    // value out of range would wrap around in the cast.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// One bit for each property, so that a set of them fits in an unsigned int.
unsigned int propertyBit(TrackProperty p) {
    return 1u << static_cast<unsigned>(p);
}

}  // namespace

struct TimelineManager::Binding {
    Node* node = nullptr;
    RefPtr<Node> held;  // the node, unless it is the root (which holds this manager)
    // Not owned. For nodes added by the reader it points into the same document that mDocument
    // keeps alive.
    const LayoutNode* description = nullptr;
    int onlySequence = -1;      // retargeted bindings follow one sequence only
    unsigned int animated = 0;  // properties any sequence animates on this node
};

// Replaces the hooks for all managers, with defaults for those left empty. The record of preloaded
// files is cleared so that layouts loaded from now on preload through the new hook; managers that
// already exist do not preload again.
void TimelineManager::setSoundHooks(SoundHooks hooks) {
    SoundHooks defaults = defaultHooks();
    if (!hooks.preload) hooks.preload = defaults.preload;
    if (!hooks.play) hooks.play = defaults.play;
    hooksSlot() = std::move(hooks);
    preloaded().clear();
}

const TimelineManager::SoundHooks& TimelineManager::getSoundHooks() {
    return hooksSlot();
}

// Null for a null node and for one whose user object is something else.
TimelineManager* TimelineManager::of(const Node* node) {
    return node ? dynamic_cast<TimelineManager*>(node->getUserObject()) : nullptr;
}

// Returns a borrowed pointer, valid for as long as the root keeps its user object, or null when
// the document or root is missing.
TimelineManager* TimelineManager::attachTo(std::shared_ptr<const LayoutDocument> document, Node* root) {
    auto manager = RefPtr<TimelineManager>::adopt(new TimelineManager());
    if (!manager->init(std::move(document), root)) return nullptr;
    root->setUserObject(manager);
    // The root's reference is the only one once this one goes.
    return manager;
}

bool TimelineManager::init(std::shared_ptr<const LayoutDocument> document, Node* root) {
    if (!document || !root) return false;
    mDocument = std::move(document);
    mRoot = root;
    mAutoPlay = mDocument->autoPlaySequence;
    mCallbackActions.resize(mDocument->sequences.size());
    for (std::size_t s = 0; s < mDocument->sequences.size(); ++s) {
        // One slot for each callback key, in document order, so that setCallbackAction and
        // fireKeys can use the same indices. Sequences with 3 and 0 callbacks give rows of 3 and 0
        // nulls.
        mCallbackActions[s].assign(mDocument->sequences[s].callbacks.size(), nullptr);
        for (const TimelineSoundKey& key : mDocument->sequences[s].sounds) {
            // insert reports true only for a file not seen before, so a shared sound is asked for
            // once.
            if (preloaded().insert(key.file).second) getSoundHooks().preload(key.file);
        }
    }
    return true;
}

TimelineManager::~TimelineManager() {
    // The root may be in the middle of its own destruction here: leave it alone.
    stopTicking();
    mCallbackActions.clear();
    mBindings.clear();
}

// Registers a node built from its description. Nodes without animations are ignored, as there
// would be nothing to drive or restore.
void TimelineManager::addNode(Node* node, const LayoutNode* description) {
    if (!node || !description || description->animations.empty()) return;
    Binding binding;
    binding.node = node;
    binding.description = description;
    for (const LayoutNodeAnimation& animation : description->animations) {
        // Collected over all the sequences, not just one, because applyAt needs to know what an
        // earlier sequence may have changed.
        for (const TimelineTrack& track : animation.tracks)
            binding.animated |= propertyBit(track.property);
    }
    // The root holds this manager, so holding the root in return would make a cycle and neither
    // would be freed.
    if (node != mRoot) binding.held = node;
    mBindings.push_back(std::move(binding));
}

bool TimelineManager::hasSequence(const std::string& name) const {
    return mDocument->sequenceIndex(name) >= 0;
}

bool TimelineManager::runSequence(const std::string& name) {
    const int index = mDocument->sequenceIndex(name);
    if (index < 0) return false;
    return runSequence(index);
}

// Starts a sequence from zero, replacing the one that runs; the delegate is not told about the one
// cut short. An index out of range returns false and leaves the current run alone.
bool TimelineManager::runSequence(int index) {
    if (index < 0 || index >= static_cast<int>(mDocument->sequences.size())) return false;
    mRunning = index;
    mElapsed = 0.0f;
    // Lets the first tick include keys at time zero, which are not fired here.
    mFreshStart = true;
    // Poses the nodes now, so the first frame drawn does not show them as the previous sequence
    // left them.
    applyAt(0.0f, true);
    startTicking();
    return true;
}

std::string TimelineManager::getFirstSequenceName() const {
    return mDocument->sequences.empty() ? std::string() : mDocument->sequences.front().name;
}

std::string TimelineManager::getRunningSequenceName() const {
    return mRunning < 0 ? std::string() : mDocument->sequences[static_cast<std::size_t>(mRunning)].name;
}

std::vector<std::string> TimelineManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const LayoutSequence& s : mDocument->sequences)
        names.push_back(s.name);
    return names;
}

// Nodes keep the pose they have at this moment, and neither the delegate nor the chained sequence
// is triggered.
void TimelineManager::stopAll() {
    mRunning = -1;
    mElapsed = 0.0f;
    stopTicking();
}

void TimelineManager::runAutoPlaySequence() {
    // A negative index means the document starts nothing by itself.
    if (mAutoPlay >= 0) runSequence(mAutoPlay);
}

// The factor multiplies durations: a sequence of 2 seconds lasts 3 at a factor of 1.5. Zero,
// negative, infinite and NaN values are ignored, since apply divides by the factor.
void TimelineManager::setStretchFactor(float factor) {
    if (factor > 0.0f && std::isfinite(factor)) mStretch = factor;
}

// Indices outside the slots made by init are ignored.
void TimelineManager::setCallbackAction(int sequence, std::size_t key, Action* action) {
    if (sequence < 0 || sequence >= static_cast<int>(mCallbackActions.size())) return;
    auto& actions = mCallbackActions[static_cast<std::size_t>(sequence)];
    if (key >= actions.size()) return;
    actions[key] = action;
}

// Makes a further node follow the track of one document node in one sequence. The index counts
// only nodes which that sequence animates, and the document's own node goes on being driven as
// well. On failure nothing changes and the reason, if wanted, is filled in.
bool TimelineManager::retarget(Node* node, const std::string& sequenceName, int index, std::string* reason) {
    auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (!node) return fail("no node to drive");
    const int sequence = mDocument->sequenceIndex(sequenceName);
    if (sequence < 0) return fail("no sequence named '" + sequenceName + "' in " + mDocument->fileName);
    if (index < 0) return fail("negative node index");

    // Depth first over the document, counting the nodes that the sequence animates.
    int count = 0;
    const LayoutNode* found = nullptr;
    std::vector<const LayoutNode*> stack{&mDocument->root};
    while (!stack.empty() && !found) {
        const LayoutNode* current = stack.back();
        stack.pop_back();
        if (current->animationFor(sequence)) {
            if (count == index) found = current;
            ++count;
        }
        // Pushed in reverse so that the first child is popped first. A root with children A and B,
        // where A has a child A1, is visited as root, A, A1, B; if only A1 and B are animated,
        // index 1 is B.
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it)
            stack.push_back(&*it);
    }
    // The whole tree has been walked here, so count is the full number of animated nodes.
    if (!found)
        return fail("sequence '" + sequenceName + "' animates " + std::to_string(count) +
                    " nodes, not node " + std::to_string(index));

    Binding binding;
    binding.node = node;
    binding.description = found;
    // Limits the binding to this sequence, and also keeps applyAt from restoring layout values on
    // the node when another one starts.
    binding.onlySequence = sequence;
    if (node != mRoot) binding.held = node;
    mBindings.push_back(std::move(binding));
    // A node that joins a running sequence takes the current pose at once instead of waiting for
    // the next tick.
    if (mRunning == sequence) {
        for (const TimelineTrack& track : found->animationFor(sequence)->tracks)
            apply(mBindings.back(), track, mElapsed, true);
    }
    return true;
}

namespace {

// One stateless listener for every root that restarts when shown.
struct VisibilityRelay {
    // Showing the root plays the auto-play sequence from zero and hiding it stops whatever runs. A
    // call that does not change the visibility is ignored, so that setting visible again does not
    // restart the timeline.
    void onVisibilityChanged(Node* node, bool visible, bool wasVisible) {
        auto* manager = TimelineManager::of(node);
        if (!manager || visible == wasVisible) return;
        if (visible) {
            manager->runAutoPlaySequence();
        } else {
            manager->stopAll();
        }
    }
};

// The listeners keep this object's address, so it has to outlive every root that uses it.
VisibilityRelay gVisibilityRelay;

}  // namespace

void TimelineManager::restartWhenShown(Node* root) {
    if (root)
        root->setVisibleListener(
            Node::VisibleListener(&gVisibilityRelay, &VisibilityRelay::onVisibilityChanged));
}

// Called by the scheduler with the time since its last call. While the root is off stage the call
// returns before the clock moves, so no key is skipped.
void TimelineManager::tick(float dt) {
    if (mRunning < 0) {
        stopTicking();
        return;
    }
    // Timelines pause with their root while it is off stage, as its actions do.
    if (!mRoot->isRunning()) return;

    // The delegate may drop this manager, the whole tree or itself when told of the end: keep
    // all three alive until this step is over. They are let go in the reverse order, this
    // manager before its root, so no member is touched after the last of them.
    const RefPtr<Node> root(mRoot);
    const RefPtr<TimelineManager> self(this);
    const RefPtr<Ref> delegate(dynamic_cast<Ref*>(mDelegate));
    const LayoutSequence& sequence = mDocument->sequences[static_cast<std::size_t>(mRunning)];
    const float previous = mElapsed;
    // Read and cleared before anything is applied, as a sequence started during this step sets the
    // flag again for its own first tick.
    const bool fresh = mFreshStart;
    mFreshStart = false;
    mElapsed += dt;
    const float length = sequence.length * mStretch;
    // The small tolerance ends the sequence on the step that reaches its length even when the
    // summed steps fall just short through rounding.
    if (mElapsed + 1e-6f < length) {
        applyAt(mElapsed, false);
        fireKeys(previous, mElapsed, fresh);
    } else {
        const int finished = mRunning;
        // Applies the exact end rather than the overshoot: at a length of 1.0 and a clock of 1.03
        // the nodes are posed for 1.0. The extra 0.03 is not carried into the next sequence.
        applyAt(length, false);
        // The upper bound is nudged past the end so that a key placed right on the last moment
        // still fires.
        fireKeys(previous, length + 1e-6f, fresh);
        // Cleared before the delegate is called; a value of 0 or more afterwards shows that the
        // delegate started a sequence.
        mRunning = -1;
        mElapsed = 0.0f;
        const int next = sequence.next;
        if (mDelegate)
            mDelegate->onTimelineCompleted(
                mDocument->sequences[static_cast<std::size_t>(finished)].name.c_str());
        // The delegate may have started another sequence itself; that one wins over the chain.
        if (mRunning < 0 && next >= 0) runSequence(next);
        // Ticking stops only if neither the delegate nor the chain started anything.
        if (mRunning < 0) stopTicking();
    }
}

// Fires the keys between from and to. The start is left out except on the first step, because a
// key at that moment was already fired as the previous step's end: with steps 0 to 0.1 and 0.1 to
// 0.2, a key at 0.1 fires only in the first.
void TimelineManager::fireKeys(float from, float to, bool inclusiveStart) {
    // Applying the values just before may have stopped the run, for example by hiding a root that
    // restarts when shown.
    if (mRunning < 0) return;
    // Copied, because a sound hook or an action started below could change mRunning.
    const int running = mRunning;
    const LayoutSequence& sequence = mDocument->sequences[static_cast<std::size_t>(running)];
    auto due = [&](float time) {
        // Key times are in document time and the clock in stretched time: a key at 0.5 with a
        // factor of 2 is due at 1.0.
        const float t = time * mStretch;
        return (inclusiveStart ? t >= from : t > from) && t <= to;
    };
    for (const TimelineSoundKey& key : sequence.sounds) {
        if (due(key.time)) getSoundHooks().play(key);
    }
    for (std::size_t i = 0; i < sequence.callbacks.size(); ++i) {
        if (!due(sequence.callbacks[i].time)) continue;
        Action* action = mCallbackActions[static_cast<std::size_t>(running)][i];
        // Runs a copy, so the stored action stays unused and can serve again when the sequence is
        // replayed.
        if (action) mRoot->runAction(action->clone());
    }
}

// Poses the bound nodes for one moment of the running sequence. On a start it also puts back the
// layout's values for properties that this sequence leaves alone but another one animates.
void TimelineManager::applyAt(float time, bool starting) {
    if (mRunning < 0) return;
    for (std::size_t i = 0; i < mBindings.size(); ++i) {
        Binding& binding = mBindings[i];
        if (binding.onlySequence >= 0 && binding.onlySequence != mRunning) continue;
        const LayoutNodeAnimation* animation = binding.description->animationFor(mRunning);
        unsigned int covered = 0;
        if (animation) {
            for (const TimelineTrack& track : animation->tracks) {
                covered |= propertyBit(track.property);
                apply(binding, track, time, starting);
            }
        }
        if (starting && binding.onlySequence < 0) {
            // If one sequence animates scale and another opacity, both bits are set in animated;
            // starting the opacity one covers opacity and leaves scale to be restored. Otherwise
            // the node would keep the scale the other sequence left.
            const unsigned int restore = binding.animated & ~covered;
            // Relies on SpriteFrame being the last property; one added after it would not be
            // restored.
            for (int p = 0; p <= static_cast<int>(TrackProperty::SpriteFrame); ++p) {
                if (restore & propertyBit(static_cast<TrackProperty>(p)))
                    restoreBase(binding, static_cast<TrackProperty>(p));
            }
        }
    }
}

// Puts one track's value at the given stretched time on the node; a track without keyframes
// changes nothing.
void TimelineManager::apply(Binding& binding, const TimelineTrack& track, float time, bool starting) {
    if (track.keyframes.empty()) return;
    // A visibility track that starts hidden and shows at once still hides first, so that a
    // sub-layout listening for "shown" restarts.
    if (starting && track.property == TrackProperty::Visible)
        applyValue(binding.node, track.property, track.keyframes.front().value, binding.description);
    // Dividing turns stretched time back into document time: 3 seconds played at a factor of 2
    // samples the track at 1.5.
    applyValue(binding.node, track.property, track.sample(time / mStretch), binding.description);
}

void TimelineManager::applyValue(Node* node, TrackProperty property, const KeyValue& value,
                                 const LayoutNode* description) {
    switch (property) {
        case TrackProperty::Position: {
            // Keyframes carry bare numbers, so they are read in the unit the layout gives for the
            // node's position, or in points if it gives none.
            const PositionType type = description->properties.position
                                          ? description->properties.position->type
                                          : PositionType::Points;
            // Looked up on each call, so a relative position follows a parent that has been
            // resized. A root not yet added to a parent is resolved against an empty size.
            const Size parent = node->getParent() ? node->getParent()->getContentSize() : Size();
            node->setPosition(LayoutGeometry::resolvePosition({value.x, value.y}, type, parent));
            break;
        }
        case TrackProperty::Scale:
            node->setScaleX(value.x);
            node->setScaleY(value.y);
            break;
        case TrackProperty::Rotation:
            node->setRotation(value.x);
            break;
        case TrackProperty::Skew:
            node->setSkewX(value.x);
            node->setSkewY(value.y);
            break;
        case TrackProperty::Opacity:
            node->setOpacity(toByte(value.x));
            break;
        case TrackProperty::Color:
            node->setColor(Color3B(toByte(value.x), toByte(value.y), toByte(value.z)));
            break;
        case TrackProperty::Visible:
            node->setVisible(value.flag);
            break;
        case TrackProperty::SpriteFrame:
            // When the frame cannot be shown, the sprite keeps its current one and the failure is
            // logged.
            if (!layout_detail::showSpriteFrame(node, value.frame))
                log::error("layout", "%s: %s: timeline sprite frame \"%s\" not shown",
                           mDocument->fileName.c_str(), description->path.c_str(), value.frame.c_str());
            break;
    }
}

// Puts back the value from the layout file, or a neutral one where the file has none: scale 1,
// rotation 0, opacity 255, visible. It goes through applyValue so that positions are resolved in
// the same unit as the keyframes.
void TimelineManager::restoreBase(Binding& binding, TrackProperty property) {
    const LayoutProperties& p = binding.description->properties;
    KeyValue value;
    switch (property) {
        case TrackProperty::Position:
            if (p.position) {
                value.x = p.position->value.x;
                value.y = p.position->value.y;
            }
            break;
        case TrackProperty::Scale:
            value.x = p.scale ? p.scale->x : 1.0f;
            value.y = p.scale ? p.scale->y : 1.0f;
            break;
        case TrackProperty::Rotation:
            value.x = p.rotation.value_or(0.0f);
            break;
        case TrackProperty::Skew:
            if (p.skew) {
                value.x = p.skew->x;
                value.y = p.skew->y;
            }
            break;
        case TrackProperty::Opacity:
            value.x = static_cast<float>(p.opacity.value_or(255));
            break;
        case TrackProperty::Color: {
            const LayoutColor c = p.color.value_or(LayoutColor());
            value.x = c.r;
            value.y = c.g;
            value.z = c.b;
            break;
        }
        case TrackProperty::Visible:
            value.flag = p.visible.value_or(true);
            break;
        case TrackProperty::SpriteFrame:
            // With no frame in the layout there is nothing to go back to, so the current one
            // stays.
            if (!p.spriteFrame) return;
            value.frame = *p.spriteFrame;
            break;
    }
    applyValue(binding.node, property, value, binding.description);
}

// Does nothing if already scheduled, so a chained or restarted sequence does not register twice.
// Without a scheduler mTicking stays false, and the next runSequence tries again.
void TimelineManager::startTicking() {
    if (mTicking || !mRoot) return;
    mScheduler = mRoot->getScheduler();
    if (!mScheduler) return;
    mScheduler->scheduleUpdate(Scheduler::Callback(this, &TimelineManager::tick), this, 0, false);
    mTicking = true;
}

// Can be called repeatedly. The destructor relies on it, since the scheduler must not call tick on
// a manager that is gone.
void TimelineManager::stopTicking() {
    if (!mTicking) return;
    mTicking = false;
    // The scheduler remembered at the start: the root may already be going away.
    if (mScheduler) mScheduler->unscheduleUpdate(this);
}

}  // namespace engine
