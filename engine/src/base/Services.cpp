/*
 * Creates the engine's shared services on first use and tears them down in a fixed order. Built-in
 * services live in slots indexed by the enum, while others are registered through add() with their
 * own teardown. end() destroys the added ones first, then the slots from last to first; reaching a
 * service after that logs an error and aborts.
 */
#include "engine/base/Services.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* const kTag = "Services";
// In the order of the list.
const char* const kNames[] = {
    "FileUtils",         "PoolManager",         "NotificationCenter", "GLStateCache",
    "ShaderCache",       "TextureCache",        "SpriteFrameCache",   "BitmapFontCache",
    "NodeLoaderLibrary", "LayoutDocumentCache", "AudioEngine",        "Director",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Service::Count),
              "one name for each service");
}  // namespace

// Reachable to the end of the process, so what is never torn down is never counted as lost.
Services::State& Services::state() {
    static State* held = new State();
    return *held;
}

const char* Services::nameOf(Service service) {
    const int index = static_cast<int>(service);
    return index >= 0 && index < static_cast<int>(Service::Count) ? kNames[index] : "?";
}

void Services::usedAfterTeardown(const char* name) {
    log::error(kTag, "%s was used after it was torn down (torn down so far: %zu services)", name,
               state().torn.size());
    std::abort();
}

void* Services::reach(Service service, Make make, Teardown teardown) {
    Slot& slot = state().slots[static_cast<int>(service)];
    if (slot.object) return slot.object;
    // An empty slot is filled only while teardown has not passed it; making the service anew later
    // would leave it with nobody to destroy it.
    if (slot.gone || state().ended) usedAfterTeardown(nameOf(service));
    slot.teardown = teardown;
    slot.object = make();
    return slot.object;
}

void Services::add(const char* name, void* service, Teardown teardown) {
    if (!service) return;
    if (state().ended) usedAfterTeardown(name);
    state().outside.push_back({name, service, teardown});
}

// The slot is emptied before the teardown runs and is not marked gone, so a later reach() builds a
// fresh object.
void Services::drop(Service service) {
    Slot& slot = state().slots[static_cast<int>(service)];
    if (!slot.object) return;
    void* object = slot.object;
    slot.object = nullptr;
    slot.teardown(object);
}

void Services::end() {
    State& s = state();
    if (s.ended) return;
    while (!s.outside.empty()) {
        Outside last = s.outside.back();
        // Popped before its teardown runs, so a service added by that teardown is picked up by
        // this same loop.
        s.outside.pop_back();
        last.teardown(last.object);
        s.torn.push_back(last.name);
    }
    // With twelve services this runs from index 11, Director, down to 0, FileUtils, so a service
    // can still reach those listed before it.
    for (int index = static_cast<int>(Service::Count) - 1; index >= 0; --index) {
        Slot& slot = s.slots[index];
        // While it goes it may still reach itself (a scene's nodes leaving the director), never
        // a service that went before it.
        if (slot.object) {
            slot.teardown(slot.object);
            slot.object = nullptr;
            s.torn.push_back(kNames[index]);
        }
        // Set even for a service that was not created, so a later teardown cannot bring it to
        // life.
        slot.gone = true;
    }
    s.ended = true;
    std::string order;
    for (const std::string& name : s.torn)
        order += (order.empty() ? "" : ", ") + name;
    log::debug(kTag, "torn down: %s", order.c_str());
}

}  // namespace engine
