/*
 * Hands local notifications to a static Java class of the host and removes them by id or all at
 * once. No list of them is kept here, so the caller must remember an id to remove that one later.
 */
#include "bridge/NuGameLocalPush.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameLocalPush";
const char* const kClass = "org/beatling/host/NuGameLocalPush";
}  // namespace

using jnicall::callStaticVoid;

NuGameLocalPush* NuGameLocalPush::sharedInstance() {
    static NuGameLocalPush* instance = new NuGameLocalPush();
    return instance;
}

void NuGameLocalPush::addLocalPush(NuGameLocalPushItem& item) {
    // The argument order must follow the descriptor: three texts, the int, then the last text.
    callStaticVoid(kTag, kClass, "addLocalPush",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", item.id,
                   item.title, item.message, item.delaySeconds, item.extra);
}

void NuGameLocalPush::removeLocalPush(const char* id) {
    callStaticVoid(kTag, kClass, "removeLocalPush", "(Ljava/lang/String;)V", id);
}

void NuGameLocalPush::removeAllLocalPushes() {
    callStaticVoid(kTag, kClass, "removeAllLocalPushes", "()V");
}
