/*
 * Delivers a usage event in two stages, one addLogArgs call for each pair and then a sendLog that
 * names the event.
 */
#include "bridge/NuGameWebLog.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameWebLog";
const char* const kClass = "org/beatling/host/NuGameWebLog";
}  // namespace

NuGameWebLog* NuGameWebLog::sharedInstance() {
    static NuGameWebLog* instance = new NuGameWebLog();
    return instance;
}

void NuGameWebLog::logPairs(const char* event,
                            const std::vector<std::pair<const char*, const char*>>& pairs) {
    // With no pairs the loop does nothing and the event is still sent.
    for (const auto& [key, value] : pairs)
        jnicall::callStaticVoid(kTag, kClass, "addLogArgs", "(Ljava/lang/String;Ljava/lang/String;)V", key,
                                value);
    jnicall::callStaticVoid(kTag, kClass, "sendLog", "(Ljava/lang/String;)V", event);
}
