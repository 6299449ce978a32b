#pragma once
// Told when a timeline sequence of a layout ends.

namespace engine {

class TimelineDelegate {
  public:
    virtual ~TimelineDelegate() = default;

    // Called once at the end of every sequence the manager plays, chained ones included, with
    // the sequence's exact name. The delegate may run another sequence or remove the node.
    virtual void onTimelineCompleted(const char* sequenceName) = 0;
};

}  // namespace engine
