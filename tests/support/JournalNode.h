#pragma once
// A node (or a scene, or any other node type as `Base`) that writes "<name>:<hook>" into a journal
// for its enter and exit hooks, its draws and its destruction, so a test can assert the order in
// which the engine calls them. A null journal records nothing.

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace testing_support {

template <class Base>
class JournalNode : public Base {
  public:
    void onEnter() override {
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void draw(engine::Renderer&, const engine::AffineTransform&) override { note("draw"); }
    ~JournalNode() override { note("gone"); }

    void note(const std::string& what) {
        if (mJournal) mJournal->push_back(mName + ":" + what);
    }

    std::string mName;
    std::vector<std::string>* mJournal = nullptr;  // not owned

  protected:
    // A new, initialised and autoreleased T named `name`.
    template <class T>
    static T* make(const std::string& name, std::vector<std::string>* journal) {
        auto* node = new T();
        node->init();
        node->mName = name;
        node->mJournal = journal;
        node->autorelease();
        return node;
    }
};

}  // namespace testing_support
