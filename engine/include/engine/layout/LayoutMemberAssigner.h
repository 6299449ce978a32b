#pragma once
// Receives the nodes a layout marks as members while the layout is read.

namespace engine {

class Node;
class Ref;

class LayoutMemberAssigner {
  public:
    virtual ~LayoutMemberAssigner() = default;

    // Offered once per member node: `target` is the binding target (the file's root, or the
    // reader's owner, as the layout marks the member), `memberName` the exact name in the file.
    // Answers whether it bound the node; a name nobody claims is not an error. An assigner that
    // keeps the node retains it.
    virtual bool onAssignMember(Ref* target, const char* memberName, Node* node) = 0;
};

}  // namespace engine
