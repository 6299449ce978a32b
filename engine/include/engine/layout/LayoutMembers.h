#pragma once
// The members a layout-bound class declares, once each: the name a layout marks the node with,
// the field that keeps it, and by the field's type the kind the node must be.
//
//     const engine::LayoutMemberTable* HomeSongItem::getLayoutMembers() const {
//         static const engine::LayoutMembers<HomeSongItem> members{
//             {"mSprFree", &HomeSongItem::mSprFree},  // engine::RefPtr<engine::Sprite>
//             {"mLbPrice", &HomeSongItem::mLbPrice},  // engine::RefPtr<engine::LabelBMFont>
//         };
//         return &members;
//     }
//
// The layout reader binds a marked node from the table of its binding target, and names the file
// and the node when the node is missing or of another kind. Binding stores the node when it is of
// the member's kind and otherwise logs the member assertion and leaves the member empty; the
// fields are RefPtrs, so the owner holds what it bound until it is rebound or destroyed.
//
// Besides a field, a line may name an element of an array field (`{"mNum10", &X::mNum, 1}`), a
// map field that keeps the node under the member's name (a dialog's buttons), and work to do once
// a node is bound (`{"mSprEnd", &X::mSprEnd, [](X& x) { ... }}`). A derived class's table names
// its base's table first (`members{Base::getLayoutMembers(), {...}}`), which is asked for the
// names it does not declare itself.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/scene/Node.h"

namespace engine {

class LayoutMemberTable {
  public:
    struct Member {
        const char* name;
        const std::type_info* kind;  // what the node must be
        // Binds `node` to this member of `owner`; answers whether the node was of the kind.
        std::function<bool(LayoutMemberAssigner& owner, Node* node)> bind;
        // Whether `owner` holds a node as this member.
        std::function<bool(const LayoutMemberAssigner& owner)> holds;
    };

    LayoutMemberTable(const LayoutMemberTable&) = delete;
    LayoutMemberTable& operator=(const LayoutMemberTable&) = delete;
    virtual ~LayoutMemberTable() = default;

    // The member declared under exactly this name (case counts), here or in the base's table;
    // null when there is none.
    const Member* find(const char* name) const;

    // How many members are declared, the base's included.
    std::size_t size() const { return mMembers.size() + (mBase ? mBase->size() : 0); }

    // The names of the declared members (the base's included) that `owner` holds nothing as.
    std::vector<std::string> unboundMembers(const LayoutMemberAssigner& owner) const;

    // A readable name of a class, for the log.
    static std::string kindName(const std::type_info& kind);

  protected:
    LayoutMemberTable(const LayoutMemberTable* base, std::vector<Member> members)
        : mBase(base), mMembers(std::move(members)) {}

    // Keeps the node in `slot` when it is a T; otherwise logs the member assertion and empties
    // the slot. Answers whether the node was a T.
    template <class T>
    static bool store(RefPtr<T>& slot, Node* node, const char* name) {
        T* typed = dynamic_cast<T*>(node);
        ENGINE_ASSERT_MEMBER(typed, name);
        slot = typed;
        return typed != nullptr;
    }

  private:
    const LayoutMemberTable* mBase;
    std::vector<Member> mMembers;
};

template <class Owner>
class LayoutMembers final : public LayoutMemberTable {
  public:
    // One line of the table.
    class Entry {
      public:
        // A field of Owner (or of one of its bases).
        template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, Owner>>>
        Entry(const char* name, RefPtr<T> C::*field, void (*then)(Owner&) = nullptr) {
            mMember = {name, &typeid(T),
                       [name, field, then](LayoutMemberAssigner& assigner, Node* node) {
                           Owner* owner = dynamic_cast<Owner*>(&assigner);
                           if (owner == nullptr) return false;
                           const bool bound = store(owner->*field, node, name);
                           if (bound && then != nullptr) then(*owner);
                           return bound;
                       },
                       [field](const LayoutMemberAssigner& assigner) {
                           const Owner* owner = dynamic_cast<const Owner*>(&assigner);
                           return owner != nullptr && (owner->*field).get() != nullptr;
                       }};
        }
        // The element `index` of an array field.
        template <class T, std::size_t N, class C, class = std::enable_if_t<std::is_base_of_v<C, Owner>>>
        Entry(const char* name, RefPtr<T> (C::*array)[N], std::size_t index) {
            mMember = {name, &typeid(T),
                       [name, array, index](LayoutMemberAssigner& assigner, Node* node) {
                           Owner* owner = dynamic_cast<Owner*>(&assigner);
                           return owner != nullptr && index < N && store((owner->*array)[index], node, name);
                       },
                       [array, index](const LayoutMemberAssigner& assigner) {
                           const Owner* owner = dynamic_cast<const Owner*>(&assigner);
                           return owner != nullptr && index < N && (owner->*array)[index].get() != nullptr;
                       }};
        }
        // A map field that keeps the node under the member's name; a node of another kind
        // leaves no entry.
        template <class T, class C, class = std::enable_if_t<std::is_base_of_v<C, Owner>>>
        Entry(const char* name, std::map<std::string, RefPtr<T>> C::*byName) {
            mMember = {name, &typeid(T),
                       [name, byName](LayoutMemberAssigner& assigner, Node* node) {
                           Owner* owner = dynamic_cast<Owner*>(&assigner);
                           if (owner == nullptr) return false;
                           std::map<std::string, RefPtr<T>>& map = owner->*byName;
                           if (store(map[name], node, name)) return true;
                           map.erase(name);
                           return false;
                       },
                       [name, byName](const LayoutMemberAssigner& assigner) {
                           const Owner* owner = dynamic_cast<const Owner*>(&assigner);
                           return owner != nullptr && (owner->*byName).count(name) != 0;
                       }};
        }

      private:
        friend class LayoutMembers;
        Member mMember;
    };

    LayoutMembers(std::initializer_list<Entry> entries) : LayoutMembers(nullptr, entries) {}
    // `base`: the table of Owner's base class (null when it declares none).
    LayoutMembers(const LayoutMemberTable* base, std::initializer_list<Entry> entries)
        : LayoutMemberTable(base, members(entries)) {}

  private:
    static std::vector<Member> members(std::initializer_list<Entry> entries) {
        std::vector<Member> out;
        out.reserve(entries.size());
        for (const Entry& entry : entries)
            out.push_back(entry.mMember);
        return out;
    }
};

}  // namespace engine
