/*
 * Binds a layout by the prefix of each member name instead of a fixed member table, and finds
 * button callbacks in a map that subclasses fill. Names and selectors that match nothing here go
 * on to DlgMessageBox.
 */
#include "home/HomeParentsDialog.h"

#include "common/GameStrings.h"
#include "engine/base/Log.h"
#include "engine/text/LabelBMFont.h"

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

template <class T>
T* findIn(const std::map<std::string, engine::RefPtr<T>>& map, const std::string& name) {
    // Uses find() and not operator[], so asking for an unknown name adds no empty entry.
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.get();
}

// Keeps a member node under its name, as a table line naming a map does: a missing node or one of
// another kind logs the member assertion and leaves no entry.
template <class T>
bool keepByName(std::map<std::string, engine::RefPtr<T>>& map, const std::string& name, T* node) {
    if (ENGINE_ASSERT_MEMBER(node, name))
        map[name] = node;
    else
        map.erase(name);
    // True even for a refused node: the name has been dealt with and must not be offered to the
    // base class as well.
    return true;
}

}  // namespace

bool HomeParentsDialog::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this) return false;
    const std::string name = memberName;
    if (startsWith(name, "mBtn")) return assignButton(memberName, node);
    if (startsWith(name, "text:")) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(node);
        ENGINE_ASSERT_MEMBER(label, memberName);
        // The prefix is five characters long, so "text:title" looks up "title". The text drawn in
        // the layout is the fallback and stays when no table has the key.
        if (label) label->setString(text(name.substr(5), label->getString()));
        return true;
    }
    if (startsWith(name, "mLb")) return keepByName(mLabels, name, dynamic_cast<engine::LabelBMFont*>(node));
    if (startsWith(name, "mNode")) return keepByName(mNodes, name, node);
    return DlgMessageBox::onAssignMember(target, memberName, node);
}

engine::ControlHandler HomeParentsDialog::onResolveControlSelector(engine::Ref* target,
                                                                   const char* selectorName,
                                                                   engine::Node* node) {
    // The subclass's table is asked first, so its entry wins over a base class callback of the
    // same name.
    auto found = mSelectors.find(selectorName);
    if (found != mSelectors.end()) return found->second;
    return DlgMessageBox::onResolveControlSelector(target, selectorName, node);
}

void HomeParentsDialog::onEnter() {
    DlgMessageBox::onEnter();
    // The state is shown before updates are scheduled, so the first update() finds the dialog
    // already filled.
    refresh();
    scheduleUpdate();
}

void HomeParentsDialog::onExit() {
    unscheduleUpdate();
    DlgMessageBox::onExit();
}

engine::LabelBMFont* HomeParentsDialog::getLabel(const std::string& name) const {
    return findIn(mLabels, name);
}

engine::Node* HomeParentsDialog::getNode(const std::string& name) const {
    return findIn(mNodes, name);
}

void HomeParentsDialog::setLabel(const std::string& name, const std::string& value) {
    if (engine::LabelBMFont* label = getLabel(name)) label->setString(value);
}

std::string HomeParentsDialog::text(const std::string& key, const std::string& fallback) {
    return game_strings::get(key, fallback);
}
