/*
 * Forwards movie playback to the host and passes its play states to one shared event handler. The
 * handler lives outside the instances because the native callback arrives without one.
 */
#include "bridge/NuGameMediaPlayer.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameMediaPlayer";
const char* const kClass = "org/beatling/host/NuGameMediaPlayer";
NuGameMediaPlayerEventHandler* g_handler = nullptr;  // not owned
}  // namespace

void NuGameMediaPlayer::initPlayer(bool flag) {
    jnicall::callStaticVoid(kTag, kClass, "initPlayer", "(Z)V", flag);
}

// Leaves the event handler set, so a handler that is about to be destroyed must first be replaced
// with setHandler, for example by null.
void NuGameMediaPlayer::releasePlayer() {
    jnicall::callStaticVoid(kTag, kClass, "releasePlayer", "()V");
}

void NuGameMediaPlayer::playMovie(const char* file, bool flag) {
    jnicall::callStaticVoid(kTag, kClass, "playMovie", "(Ljava/lang/String;Z)V", file, flag);
}

void NuGameMediaPlayer::setHandler(NuGameMediaPlayerEventHandler* handler) {
    g_handler = handler;
}

NuGameMediaPlayerEventHandler* NuGameMediaPlayer::getHandler() {
    return g_handler;
}

extern "C" JNIEXPORT void JNICALL
Java_org_beatling_host_NuGameMediaPlayer_onNuGameMediaPlayerPlayState(JNIEnv*, jclass, jint state) {
    // A null handler drops the state; otherwise the host's number is passed on unchanged.
    if (NuGameMediaPlayerEventHandler* handler = NuGameMediaPlayer::getHandler())
        handler->onNuGameMediaPlayerPlayState(static_cast<EventState>(state));
}
