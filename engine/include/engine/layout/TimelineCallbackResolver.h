#pragma once
// Resolves the callback channel of a layout's timelines: each keyframe's name becomes an action
// that the timeline runs on the file's root at the keyframe's time.

namespace engine {

class Action;
class Node;
class Ref;

class TimelineCallbackResolver {
  public:
    virtual ~TimelineCallbackResolver() = default;

    // `target` is the binding target of the keyframe, `node` the file's root. Answers an action
    // (the timeline runs a fresh clone at each play) or null for "not mine".
    virtual Action* onResolveTimelineCallback(Ref* target, const char* callbackName, Node* node) = 0;
};

}  // namespace engine
