/*
 * Forwards playback commands and time queries to static methods of one host class and keeps no
 * playback state itself, so the host alone knows what is playing.
 */
#include "bridge/NuGameAudioPlayer.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameAudioPlayer";
const char* const kClass = "org/beatling/host/NuGameAudioPlayer";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

NuGameAudioPlayer* NuGameAudioPlayer::sharedInstance() {
    static NuGameAudioPlayer* instance = new NuGameAudioPlayer();
    return instance;
}

void NuGameAudioPlayer::playAudio(const char* file, bool repeat) {
    callStaticVoid(kTag, kClass, "playAudio", "(Ljava/lang/String;Z)V", file, repeat);
}

void NuGameAudioPlayer::release() {
    callStaticVoid(kTag, kClass, "release", "()V");
}
void NuGameAudioPlayer::pause() {
    callStaticVoid(kTag, kClass, "pause", "()V");
}
void NuGameAudioPlayer::resume() {
    callStaticVoid(kTag, kClass, "resume", "()V");
}

double NuGameAudioPlayer::getTotalPlayTime() {
    // The fallback is negative so that callers can tell a failed call from a real time of 0.0.
    return callStatic<double>(kTag, kClass, "getTotalPlayTime", "()D", -1.0);
}

double NuGameAudioPlayer::getCurrentPlayTime() {
    return callStatic<double>(kTag, kClass, "getCurrentPlayTime", "()D", -1.0);
}

void NuGameAudioPlayer::setVolume(float volume) {
    // The host's method takes a Java double (D), so the float is widened to match the signature.
    callStaticVoid(kTag, kClass, "setVolume", "(D)V", static_cast<double>(volume));
}
