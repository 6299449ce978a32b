#pragma once
// Receives the nodes a layout marks as members while the layout is read.

namespace engine {

class LayoutMemberTable;
class Node;
class Ref;

class LayoutMemberAssigner {
  public:
    virtual ~LayoutMemberAssigner() = default;

    // The members the class declares (engine/layout/LayoutMembers.h); null when it declares
    // none. The reader binds a name the table declares from the table, and offers the others
    // to onAssignMember.
    virtual const LayoutMemberTable* getLayoutMembers() const { return nullptr; }

    // Offered once per member node: `target` is the binding target (the file's root, or the
    // reader's owner, as the layout marks the member), `memberName` the exact name in the file.
    // Answers whether it bound the node; a name nobody claims is not an error. An assigner that
    // keeps the node retains it. By default: when `target` is this object and its table declares
    // the name, binds from the table and answers true (a node of another kind leaves the member
    // empty); otherwise answers false.
    virtual bool onAssignMember(Ref* target, const char* memberName, Node* node);
};

}  // namespace engine
