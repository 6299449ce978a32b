/*
 * Delivers named notifications to registered callbacks, synchronously and in the order they were
 * added. Observers sit in one vector, each with an id from a growing counter. Posting works from
 * those ids and not from positions, so callbacks are free to add and remove observers while a post
 * is running.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/base/Services.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    return static_cast<NotificationCenter*>(Services::reach(
        Service::Notifications, []() -> void* { return new NotificationCenter(); },
        [](void* p) { delete static_cast<NotificationCenter*>(p); }));
}

void NotificationCenter::add(void* target, Ref* ref, const Callback& callback, const std::string& name,
                             Ref* sender) {
    if (!target || callback.empty()) return;
    // Target and name form the key: a second add with the same pair is ignored, even when its
    // callback or sender differs.
    for (const Observer& o : mObservers)
        if (o.target == target && o.name == name) return;
    mObservers.push_back({mNextId++, target, ref, callback, name, sender});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    mObservers.erase(std::remove_if(mObservers.begin(), mObservers.end(),
                                    [&](const Observer& o) { return o.target == target && o.name == name; }),
                     mObservers.end());
}

int NotificationCenter::removeAllObservers(const void* target) {
    auto before = mObservers.size();
    mObservers.erase(std::remove_if(mObservers.begin(), mObservers.end(),
                                    [&](const Observer& o) { return o.target == target; }),
                     mObservers.end());
    return static_cast<int>(before - mObservers.size());
}

void NotificationCenter::removeEveryObserver() {
    mObservers.clear();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The ids of who should hear this post, taken before anyone is called.
    std::vector<unsigned long> due;
    for (const Observer& o : mObservers)
        if (o.name == name && (!o.sender || o.sender == object)) due.push_back(o.id);
    // Observers added during the post are not in the list, and one removed and added again has a
    // new id, so neither is called until the next post.
    for (unsigned long id : due) {
        auto it = std::find_if(mObservers.begin(), mObservers.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == mObservers.end()) continue;  // removed by an earlier observer
        // Copied because the callback may change the vector and invalidate the iterator.
        const Observer observer = *it;
        const RefPtr<Ref> keep(observer.ref);
        observer.callback(object);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(mObservers.begin(), mObservers.end(),
                                                  [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
