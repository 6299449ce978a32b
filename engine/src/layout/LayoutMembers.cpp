/*
 * Finds layout members by name along a chain of tables, from a class's own table to those of its
 * bases, and binds built nodes to them. A table only describes members; the object that has them
 * is passed in to bind and holds.
 */
#include "engine/layout/LayoutMembers.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {

const LayoutMemberTable::Member* LayoutMemberTable::find(const char* name) const {
    if (name == nullptr) return nullptr;
    const std::string_view wanted(name);
    // The class's own table is searched before its base's, so a member declared again under the
    // same name hides the base's one.
    for (const LayoutMemberTable* table = this; table != nullptr; table = table->mBase) {
        for (const Member& member : table->mMembers)
            if (wanted == member.name) return &member;
    }
    return nullptr;
}

std::vector<std::string> LayoutMemberTable::unboundMembers(const LayoutMemberAssigner& owner) const {
    std::vector<std::string> names;
    for (const LayoutMemberTable* table = this; table != nullptr; table = table->mBase) {
        for (const Member& member : table->mMembers)
            if (!member.holds(owner)) names.emplace_back(member.name);
    }
    return names;
}

std::string LayoutMemberTable::kindName(const std::type_info& kind) {
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter; when it fails, the
    // raw type name is used instead.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? std::string(readable.get()) : std::string(kind.name());
    // A class of a file's own (a test's) is named as it is written.
    static const std::string kAnonymous = "(anonymous namespace)::";
    // Searching resumes where the text was cut, as the next match may start right there:
    // app::(anonymous namespace)::Probe becomes app::Probe.
    for (std::size_t at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous, at))
        name.erase(at, kAnonymous.size());
    return name;
}

bool LayoutMemberAssigner::onAssignMember(Ref* target, const char* memberName, Node* node) {
    if (dynamic_cast<LayoutMemberAssigner*>(target) != this) return false;
    const LayoutMemberTable* table = getLayoutMembers();
    const LayoutMemberTable::Member* member = table != nullptr ? table->find(memberName) : nullptr;
    if (member == nullptr) return false;
    member->bind(*this, node);
    return true;
}

}  // namespace engine
