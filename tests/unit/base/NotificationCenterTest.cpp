/*
 * Checks how the notification center delivers posts by name: in order of registration, once per
 * observer, with an optional sender filter, and while observers are being removed. Listeners write
 * their names into a log vector owned by the fixture, so the order of delivery can be compared
 * directly. The center is a singleton and keeps its observers between tests, so each test must
 * leave it empty.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::NotificationCenter;
using engine::Ref;

struct Listener : Ref {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Ref* last = nullptr;
    bool removeSelf = false;
    Listener* alsoRemove = nullptr;
    void heard(Ref* object) {
        log->push_back(name);
        last = object;
        // Both removals run while the center is still delivering the post that called this method.
        if (removeSelf) NotificationCenter::getInstance()->removeAllObservers(this);
        if (alsoRemove) NotificationCenter::getInstance()->removeAllObservers(alsoRemove);
    }
};

class Notifications : public ::testing::Test {
  protected:
    // GoogleTest calls TearDown before the fixture's destructor, so the center has dropped its
    // observers by the time the listeners are released.
    void TearDown() override { center->removeEveryObserver(); }
    Listener* make(const std::string& name) {
        // The vector owns the reference that new gives; the destructor releases it, and no
        // autorelease pool is involved.
        listeners.emplace_back(new Listener());
        Listener* l = listeners.back();
        l->log = &log;
        l->name = name;
        return l;
    }
    ~Notifications() override {
        for (Listener* l : listeners)
            l->release();
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> log;
    std::vector<Listener*> listeners;
};

TEST_F(Notifications, PostReachesTheObserversOfTheNameInOrder) {
    Listener* a = make("a");
    Listener* b = make("b");
    Listener* other = make("other");
    center->addObserver(a, &Listener::heard, "come_to_foreground");
    center->addObserver(b, &Listener::heard, "come_to_foreground");
    center->addObserver(a, &Listener::heard, "come_to_foreground");  // ignored: already there
    center->addObserver(other, &Listener::heard, "come_to_background");
    center->postNotification("come_to_foreground");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    center->removeObserver(a, "come_to_foreground");
    // Only b is left under this name, so the log grows by one entry, and the posted object arrives
    // as the argument of heard.
    center->postNotification("come_to_foreground", b);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(b->last, b);
    center->postNotification("nobody_listens");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Notifications, ObserversMayRemoveThemselvesAndOthersDuringAPost) {
    Listener* first = make("first");
    Listener* second = make("second");
    Listener* third = make("third");
    first->removeSelf = true;
    first->alsoRemove = second;
    center->addObserver(first, &Listener::heard, "event");
    center->addObserver(second, &Listener::heard, "event");
    center->addObserver(third, &Listener::heard, "event");
    center->postNotification("event");
    // second was registered when the post began but was removed before its turn, so it is skipped.
    // third still hears the event and is the one observer left.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(center->observerCount("event"), 1u);
}

TEST_F(Notifications, ASenderFilterPassesOnlyThatObject) {
    Listener* picky = make("picky");
    Listener* sender = make("sender");
    center->addObserver(picky, &Listener::heard, "event", sender);
    // A post without an object does not pass the filter, and neither does one carrying a different
    // object.
    center->postNotification("event");
    center->postNotification("event", picky);
    EXPECT_TRUE(log.empty());
    center->postNotification("event", sender);
    EXPECT_EQ(log, std::vector<std::string>{"picky"});
}

}  // namespace
