/*
 * Lets the host's Java code drive sound, movies and message boxes through one native object. The
 * registered static natives find that object through a file-wide pointer and give a neutral answer
 * when there is none. A movie goes through loadMovie() and playMovie(); then advance() moves its
 * clock and update() notices its end and reports it to Java once. Java can call these natives only
 * after registerNatives() has succeeded.
 */
#include "launcher/MediaServices.h"

#include <vector>

#include "engine/base/Log.h"

namespace launcher {
namespace {

const char* const kTag = "MediaServices";
// The object the natives act on, not owned here. The most recently constructed one wins.
MediaServices* g_current = nullptr;

// Null becomes an empty string. The characters are copied first because JNI's pointer is not valid
// after the release; a null pointer from GetStringUTFChars also gives an empty string and has
// nothing to release.
std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return out;
}

MediaServices* services() {
    return g_current;
}

jboolean JNICALL audioPlay(JNIEnv* env, jclass, jstring path, jboolean repeat) {
    return services() && services()->audio().play(text(env, path), repeat == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}
void JNICALL audioPause(JNIEnv*, jclass) {
    if (services()) services()->audio().pause();
}
void JNICALL audioResume(JNIEnv*, jclass) {
    if (services()) services()->audio().resume();
}
void JNICALL audioRelease(JNIEnv*, jclass) {
    if (services()) services()->audio().release();
}
// A negative time means there is no player to ask, since 0 could be a real time.
jdouble JNICALL audioTotalTime(JNIEnv*, jclass) {
    return services() ? services()->audio().getTotalPlayTime() : -1.0;
}
jdouble JNICALL audioCurrentTime(JNIEnv*, jclass) {
    return services() ? services()->audio().getCurrentPlayTime() : -1.0;
}
void JNICALL audioSetVolume(JNIEnv*, jclass, jdouble volume) {
    if (services()) services()->audio().setVolume(static_cast<float>(volume));
}
jboolean JNICALL movieLoad(JNIEnv* env, jclass, jstring file) {
    return services() && services()->loadMovie(text(env, file)) ? JNI_TRUE : JNI_FALSE;
}
void JNICALL movieSetViewMode(JNIEnv*, jclass, jint mode) {
    if (services()) services()->setViewMode(mode);
}
void JNICALL moviePlay(JNIEnv*, jclass) {
    if (services()) services()->playMovie();
}
void JNICALL moviePause(JNIEnv*, jclass) {}
void JNICALL movieSeek(JNIEnv*, jclass, jint) {}
void JNICALL movieStop(JNIEnv*, jclass) {
    if (services()) services()->stopMovie();
}
// Returns the box's own result, or -1 without a current object. The labels keep the Java array's
// order and count: a null entry becomes an empty label, so the indices of the later buttons do not
// shift.
jint JNICALL showMessageBox(JNIEnv* env, jclass, jstring title, jstring message, jobjectArray buttons) {
    if (!services()) return -1;
    std::vector<std::string> labels;
    jsize count = buttons ? env->GetArrayLength(buttons) : 0;
    for (jsize i = 0; i < count; ++i) {
        jstring label = static_cast<jstring>(env->GetObjectArrayElement(buttons, i));
        labels.push_back(text(env, label));
        // Local references would otherwise pile up until the native returns, one for each button.
        if (label) env->DeleteLocalRef(label);
    }
    return services()->messageBox().show(text(env, title), text(env, message), labels);
}

}  // namespace

MediaServices::MediaServices() {
    g_current = this;
}

// A newer object may have taken the pointer over, so it is cleared only if it still names this
// one.
MediaServices::~MediaServices() {
    if (g_current == this) g_current = nullptr;
}

void MediaServices::close() {
    mAudio.leaveBus();
    mMovie.close();
    mMovieShowing = false;
}

MediaServices* MediaServices::current() {
    return g_current;
}

// JNI binds by exact name and signature, so each row has to match its static native declaration in
// Java: (Ljava/lang/String;Z)Z takes a String and a boolean and returns a boolean. On failure the
// reason goes into error and no Java exception is left pending.
bool MediaServices::registerNatives(JNIEnv* env, std::string& error) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("audioPlay"), const_cast<char*>("(Ljava/lang/String;Z)Z"),
         reinterpret_cast<void*>(audioPlay)},
        {const_cast<char*>("audioPause"), const_cast<char*>("()V"), reinterpret_cast<void*>(audioPause)},
        {const_cast<char*>("audioResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(audioResume)},
        {const_cast<char*>("audioRelease"), const_cast<char*>("()V"), reinterpret_cast<void*>(audioRelease)},
        {const_cast<char*>("audioTotalTime"), const_cast<char*>("()D"),
         reinterpret_cast<void*>(audioTotalTime)},
        {const_cast<char*>("audioCurrentTime"), const_cast<char*>("()D"),
         reinterpret_cast<void*>(audioCurrentTime)},
        {const_cast<char*>("audioSetVolume"), const_cast<char*>("(D)V"),
         reinterpret_cast<void*>(audioSetVolume)},
        {const_cast<char*>("movieLoad"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(movieLoad)},
        {const_cast<char*>("movieSetViewMode"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(movieSetViewMode)},
        {const_cast<char*>("moviePlay"), const_cast<char*>("()V"), reinterpret_cast<void*>(moviePlay)},
        {const_cast<char*>("moviePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(moviePause)},
        {const_cast<char*>("movieSeek"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(movieSeek)},
        {const_cast<char*>("movieStop"), const_cast<char*>("()V"), reinterpret_cast<void*>(movieStop)},
        {const_cast<char*>("showMessageBox"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)I"),
         reinterpret_cast<void*>(showMessageBox)},
    };
    jclass cls = env->FindClass("org/beatling/host/MediaServices");
    if (!cls) {
        // Most JNI calls are not allowed while an exception is pending, and a failed FindClass
        // leaves one.
        env->ExceptionClear();
        error = "the host has no org.beatling.host.MediaServices class";
        return false;
    }
    jint status = env->RegisterNatives(cls, methods, static_cast<jint>(sizeof(methods) / sizeof(methods[0])));
    env->DeleteLocalRef(cls);
    if (status != JNI_OK) {
        env->ExceptionClear();
        error = "RegisterNatives failed for org.beatling.host.MediaServices";
        return false;
    }
    return true;
}

void MediaServices::setFixedStep(bool fixedStep) {
    mAudio.setVirtualClock(fixedStep);
}

// With drawing off the movie decodes no new pictures in advance(), but its clock still runs and it
// ends at the same time.
void MediaServices::setDrawing(bool drawing) {
    mDrawing = drawing;
    mMovie.setDecodePictures(drawing);
}

// The old movie is closed first, so a failed load leaves no movie at all. Without a resolver the
// name is used as the path; an empty path is never opened and is logged as "not found".
bool MediaServices::loadMovie(const std::string& name) {
    stopMovie();
    // Only a bundled asset name or a plain file; the resolver keeps lookups inside the assets.
    std::string path = mResolve ? mResolve(name) : name;
    std::string error;
    if (path.empty() || !mMovie.open(path, error)) {
        engine::log::error(kTag, "cannot load the movie '%s': %s", name.c_str(),
                           error.empty() ? "not found" : error.c_str());
        return false;
    }
    engine::log::debug(kTag, "movie '%s' loaded (%dx%d, %.3f s)", name.c_str(), mMovie.getWidth(),
                       mMovie.getHeight(), mMovie.getDuration());
    return true;
}

// Only a freshly loaded movie starts. A second call, or one after the end, changes nothing and
// owes no second notice.
void MediaServices::playMovie() {
    if (mMovie.getState() != MoviePlayer::State::Ready) return;
    mMovie.play();
    mMovieShowing = true;
    mMovieEndOwed = true;
}

void MediaServices::stopMovie() {
    mMovie.close();
    mMovieShowing = false;
    // A movie stopped before its end is reported no longer owes Java a notice.
    mMovieEndOwed = false;
}

void MediaServices::advance(double seconds) {
    mAudio.advance(seconds);
    mMovie.advance(seconds);
}

void MediaServices::update(JNIEnv* env) {
    if (!mMovieEndOwed || !mMovie.isFinished()) return;
    // Both flags drop before Java is called, so if notifyFinished loads and plays another movie,
    // the flags playMovie() sets for it survive.
    mMovieEndOwed = false;
    mMovieShowing = false;
    engine::log::debug(kTag, "movie finished after %.3f s", mMovie.getPosition());
    // Without an env the end still counts as handled; it is not reported later.
    if (!env) return;
    jclass cls = env->FindClass("org/beatling/media/MoviePlayerProxy");
    jmethodID notify = cls ? env->GetStaticMethodID(cls, "notifyFinished", "(Z)V") : nullptr;
    if (!notify) {
        env->ExceptionClear();
        engine::log::error(kTag, "the host's movie player cannot hear that the movie ended");
    } else {
        env->CallStaticVoidMethod(cls, notify, JNI_TRUE);
        // An exception thrown by the Java callback ends here instead of staying pending for the
        // next JNI call.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    if (cls) env->DeleteLocalRef(cls);
}

}  // namespace launcher
