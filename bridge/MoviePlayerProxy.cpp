/*
 * Drives the host's movie player and passes its events back. Commands go out as static Java calls
 * on one host class, each with a JNI signature that must match the Java method exactly. Events
 * come in through the exported C functions, which look up the shared instance's current handler
 * and forward to it on whichever thread the host called from. The handler pointer is the only
 * state, and it is read without a lock.
 */
#include "bridge/MoviePlayerProxy.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "MoviePlayerProxy";
// The movie player's host class lives in the media package, apart from the other bridges.
const char* const kClass = "org/beatling/media/MoviePlayerProxy";
}  // namespace

using jnicall::callStaticVoid;

MoviePlayerProxy* MoviePlayerProxy::sharedInstance() {
    // Built on the first call and not destroyed at exit, so a late host callback still finds a
    // valid object.
    static MoviePlayerProxy* instance = new MoviePlayerProxy();
    return instance;
}

void MoviePlayerProxy::startMoviePlayer() {
    callStaticVoid(kTag, kClass, "startMoviePlayer", "()V");
}
void MoviePlayerProxy::endMoviePlayer() {
    callStaticVoid(kTag, kClass, "endMoviePlayer", "()V");
}
void MoviePlayerProxy::play() {
    callStaticVoid(kTag, kClass, "play", "()V");
}
void MoviePlayerProxy::pause() {
    callStaticVoid(kTag, kClass, "pause", "()V");
}
void MoviePlayerProxy::seek(int position) {
    callStaticVoid(kTag, kClass, "seek", "(I)V", position);
}

void MoviePlayerProxy::loadMovie(const char* file) {
    callStaticVoid(kTag, kClass, "loadMovie", "(Ljava/lang/String;)V", file);
}

// All three parameters are Java strings, so neither the compiler nor the signature would notice a
// swapped order; keep pack, entry, key in step with the host's method.
void MoviePlayerProxy::loadMovieNPK(const char* pack, const char* entry, const char* key) {
    callStaticVoid(kTag, kClass, "loadMovieNPK", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   pack, entry, key);
}

void MoviePlayerProxy::setViewMode(int mode) {
    callStaticVoid(kTag, kClass, "setViewMode", "(I)V", mode);
}

extern "C" {

// The VM binds these functions by their exported names, made of package, class and method.
// Renaming or moving the Java class means renaming them too.
JNIEXPORT void JNICALL Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPrepareComplete(JNIEnv*, jclass,
                                                                                              jboolean ok,
                                                                                              jint a,
                                                                                              jint b) {
    // The handler is fetched once into a local, so the null test and the call use the same
    // pointer.
    if (MoviePlayerProxyHandler* handler = MoviePlayerProxy::sharedInstance()->getHandler())
        handler->onMoviePlayerPrepared(ok == JNI_TRUE, a, b);
}

JNIEXPORT void JNICALL Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnPlayingInfo(JNIEnv*, jclass,
                                                                                          jboolean playing,
                                                                                          jint a, jint b) {
    if (MoviePlayerProxyHandler* handler = MoviePlayerProxy::sharedInstance()->getHandler())
        handler->onMoviePlayerPlayingInfo(playing == JNI_TRUE, a, b);
}

JNIEXPORT void JNICALL Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerComplete(JNIEnv*,
                                                                                                  jclass) {
    if (MoviePlayerProxyHandler* handler = MoviePlayerProxy::sharedInstance()->getHandler())
        handler->onMoviePlayerComplete();
}

JNIEXPORT void JNICALL Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnMoviePlayerError(JNIEnv*,
                                                                                               jclass) {
    if (MoviePlayerProxyHandler* handler = MoviePlayerProxy::sharedInstance()->getHandler())
        handler->onMoviePlayerError();
}

JNIEXPORT void JNICALL Java_org_beatling_media_MoviePlayerProxy_nativeNotifyOnScreenShotReceived(
    JNIEnv* env, jclass, jbyteArray bytes) {
    MoviePlayerProxyHandler* handler = MoviePlayerProxy::sharedInstance()->getHandler();
    // Checked before the elements are requested, so that no buffer is obtained when nobody would
    // receive it.
    if (!handler || !bytes) return;
    jsize length = env->GetArrayLength(bytes);
    jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
    if (!elements) return;
    handler->onScreenShotReceived(elements, static_cast<int>(length));
    // Mode 0 copies any changes back to the Java array and frees the buffer, so a handler that
    // writes into the bytes alters the host's array, and one that needs them later must copy them.
    env->ReleaseByteArrayElements(bytes, elements, 0);
}

}  // extern "C"
