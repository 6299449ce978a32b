/*
 * Runs a game screen one fixed step at a time and records the sounds it queues. Sounds go from the
 * SoundManager queue into `effects`, which `count` searches. The store helpers put files where the
 * Java content store looks for a url, all through `storePath`. They need the host that
 * `SetUpTestSuite` starts, so a derived suite that hides that method calls it before storing
 * anything.
 */
#include "PlayFixture.h"
#include "support/TestPaths.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bridge/HostJvm.h"
#include "bridge/NuGameAudioPlayer.h"
#include "common/SoundManager.h"
#include "gameplay/StageTimeManager.h"
#include "support/JvmSanitizerOptions.h"

void PlayFixture::SetUpTestSuite() {
    HostOptions options;
    options.tag = "play";
    startHost(options);
}

void PlayFixture::SetUp() {
    HostedGameFixture::SetUp();
    // A fatal assertion in the base only returns from the base's own SetUp, so it has to be
    // checked for here.
    if (HasFatalFailure()) return;
    SoundManager::Inst()->removeAll();
    StageTimeManager::Inst()->restart();
    NuGameAudioPlayer::sharedInstance()->release();
}

void PlayFixture::TearDown() {
    HostedGameFixture::TearDown();
    // Comes after the base teardown, so that sounds queued while it runs are dropped as well.
    NuGameAudioPlayer::sharedInstance()->release();
    SoundManager::Inst()->removeAll();
}

void PlayFixture::frame() {
    collectSounds();  // what handlers queued between frames
    services->advance(kStep);
    director->mainLoop();
    collectSounds();
}

void PlayFixture::collectSounds() {
    for (const std::string& e : SoundManager::Inst()->queuedEffects())
        effects.push_back(e);
    // Emptying the queue keeps the next call, which may come in the same frame, from recording a
    // sound twice.
    SoundManager::Inst()->removeAll();
}

int PlayFixture::count(const std::string& effect) const {
    int n = 0;
    for (const std::string& e : effects)
        n += e == effect;
    return n;
}

std::string PlayFixture::storePath(const std::string& url) {
    JNIEnv* env = HostJvm::env();
    jclass cls = env->FindClass("org/beatling/host/ContentStore");
    jmethodID get = env->GetStaticMethodID(cls, "get", "()Lorg/beatling/host/ContentStore;");
    jmethodID fileFor = env->GetMethodID(cls, "fileFor", "(Ljava/lang/String;)Ljava/nio/file/Path;");
    jobject store = env->CallStaticObjectMethod(cls, get);
    jstring text = env->NewStringUTF(url.c_str());
    jobject path = env->CallObjectMethod(store, fileFor, text);
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    auto name = static_cast<jstring>(env->CallObjectMethod(path, toString));
    const char* chars = env->GetStringUTFChars(name, nullptr);
    std::string result = chars;
    env->ReleaseStringUTFChars(name, chars);
    // Native code that doesn't return to Java keeps its local references, so repeated calls would
    // pile them up.
    for (jobject local : {static_cast<jobject>(cls), store, static_cast<jobject>(text), path,
                          static_cast<jobject>(object), static_cast<jobject>(name)})
        env->DeleteLocalRef(local);
    return result;
}

void PlayFixture::storeSilence(const std::string& url, double seconds) {
    const std::uint32_t rate = 8000;
    // A fraction of a frame is cut off. 3.0 s gives 24000 frames, 48000 data bytes and a RIFF size
    // of 48036.
    const std::uint32_t frames = std::uint32_t(seconds * rate);
    const std::uint32_t bytes = frames * 2;
    std::ofstream out(storePath(url), std::ios::binary);
    // Writes the machine's own byte order; WAV fields are little-endian.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), std::streamsize(silence.size()));
}

void PlayFixture::storeCopy(const std::string& url, const std::string& repositoryFile) {
    // Throws if the copy fails; a copy left from an earlier run is replaced.
    std::filesystem::copy_file(testing_support::sourceDir() + "/" + repositoryFile, storePath(url),
                               std::filesystem::copy_options::overwrite_existing);
}

void PlayFixture::removeStored(const std::string& url) {
    // With an error code, a failed removal doesn't throw.
    std::error_code ignored;
    std::filesystem::remove(storePath(url), ignored);
}
