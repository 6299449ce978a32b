/*
 * Connects native code to a Java VM. The registered VM is held in an atomic, and getEnv turns it
 * into an environment for the calling thread, attaching that thread if necessary.
 * getStaticMethodInfo builds on this and keeps each class and method it finds in a map guarded by
 * g_lookupMutex; setJavaVM and forgetLookups empty the map. Text crosses as UTF-16 through
 * converters written here, because JNI's own UTF calls use a modified encoding. The host trace is
 * separate state under g_traceMutex, so tracing and lookups do not block each other.
 */
#include "bridge/JniUtils.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Written by setJavaVM under g_lookupMutex, but read without a lock by getEnv and getJavaVM, hence
// atomic.
std::atomic<JavaVM*> g_javaVM{nullptr};

// Detaches a thread that the bridge attached when that thread ends, so that the VM never waits
// for a thread that is gone.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
// The field vm stays null on threads that were already attached when getEnv ran, so their end does
// not detach them here.
thread_local ThreadAttachment t_attachment;

// Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600 after the subtraction,
// whose upper bits give 0xD83D and whose lower ten bits give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Decodes UTF-8; a malformed byte becomes U+FFFD rather than ending the text.
std::u16string utf8ToUtf16(const std::string& in) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes (four
    // bytes give two units, a bad byte gives one).
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the top bits and the loop below adds six per following byte: C3
            // A9 starts as 3, then (3 << 6) | 0x29 is 0xE9.
            cp = c & 0x1F, extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // i + extra is the index of the last byte this sequence needs, so this check has to come
        // before the loop that reads in[i + k].
        if (i + static_cast<std::size_t>(extra) >= in.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogate values are refused here because appendUtf16 would write them as unpaired
        // halves.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Picks one to four bytes by the size of the code point; U+20AC falls in the three-byte range and
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The kept lookups: (class, method, signature) -> the class as a global reference and the method.
struct Lookup {
    jclass cls = nullptr;
    jmethodID method = nullptr;
};
// Guards g_lookups and the increments of lookupCount_. It is not recursive, so code that holds it
// must not call setJavaVM, forgetLookups or getStaticMethodInfo.
std::mutex g_lookupMutex;
std::map<std::tuple<std::string, std::string, std::string>, Lookup> g_lookups;

// Deletes the kept global references; the caller holds g_lookupMutex.
void dropLookups(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK && env) {
        for (auto& entry : g_lookups)
            if (entry.second.cls) env->DeleteGlobalRef(entry.second.cls);
    }
    // Runs for a null vm too: the entries are then forgotten without touching their references,
    // which is what setJavaVM wants when the VM has changed.
    g_lookups.clear();
}

std::mutex g_traceMutex;
std::FILE* g_traceFile = nullptr;
// Atomic so that isTracing needs no lock once the state is decided.
std::atomic<int> g_traceState{-1};  // -1 not yet decided, 0 off, 1 on

// The caller holds g_traceMutex. A path that cannot be opened gives state 0, not -1, so the
// environment variable is not consulted afterwards.
void openTrace(const std::string& path) {
    if (g_traceFile) std::fclose(g_traceFile);
    g_traceFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    g_traceState = g_traceFile ? 1 : 0;
}

}  // namespace

void JniUtils::setTraceFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    openTrace(path);
}

bool JniUtils::isTracing() {
    if (g_traceState.load() < 0) {
        std::lock_guard<std::mutex> lock(g_traceMutex);
        // Checked again under the lock: another thread may have decided meanwhile, and opening the
        // environment's file now would replace one just chosen through setTraceFile.
        if (g_traceState.load() < 0) {
            const char* path = std::getenv("BEATLING_HOST_TRACE");
            openTrace(path ? path : "");
        }
    }
    return g_traceState.load() == 1;
}

void JniUtils::trace(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    // Tested under the lock because the trace may be closed between a caller's isTracing and this
    // call. The environment variable is read in isTracing only, so that has to be called first for
    // its file to open.
    if (!g_traceFile) return;
    std::fprintf(g_traceFile, "%s\n", line.c_str());
    // Flushed per line so that the lines already written survive if the process dies.
    std::fflush(g_traceFile);
}

// Counts lookups that succeeded and were stored; hits in the map and failed searches leave it
// alone, and dropping the lookups does not reset it.
long JniUtils::lookupCount_ = 0;

void JniUtils::setJavaVM(JavaVM* vm) {
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    // The old VM's references mean nothing to a new one; with the same VM, the host may have
    // loaded its classes again.
    JavaVM* old = g_javaVM.exchange(vm);
    dropLookups(old == vm ? vm : nullptr);
}

void JniUtils::forgetLookups() {
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    dropLookups(g_javaVM.load());
}

JavaVM* JniUtils::getJavaVM() {
    return g_javaVM.load();
}

JNIEnv* JniUtils::getEnv(const char* tag) {
    JavaVM* vm = g_javaVM.load();
    if (!vm) {
        engine::log::debug(tag, "Failed to get the environment: no Java VM is registered");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
            engine::log::debug(tag, "Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        }
        // Set only after a successful attach, which makes this thread's exit detach it. Later
        // calls on the thread get JNI_OK from GetEnv and return early.
        t_attachment.vm = vm;
        return env;
    }
    if (status == JNI_EVERSION) engine::log::debug(tag, "JNI interface version 1.4 not supported");
    engine::log::debug(tag, "Failed to get the environment using GetEnv()");
    return nullptr;
}

bool JniUtils::clearException(JNIEnv* env, const char* tag, const char* methodName) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // The exception must be cleared before the lookups below, since JNI forbids most calls while
    // one is pending; the local reference keeps the object usable.
    env->ExceptionClear();
    std::string what;
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        if (throwable) {
            jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
            if (toString) {
                auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
                // toString is Java code and may throw as well; the log line then simply has no
                // description.
                if (env->ExceptionCheck()) {
                    env->ExceptionClear();
                } else {
                    what = jstringToString(env, text);
                }
                if (text) env->DeleteLocalRef(text);
            }
            env->DeleteLocalRef(throwable);
        }
        // Covers FindClass or GetMethodID failing above, each of which leaves a new exception
        // pending.
        env->ExceptionClear();
        env->DeleteLocalRef(error);
    }
    engine::log::debug(tag, "Exception in %s: %s", methodName ? methodName : "?", what.c_str());
    return true;
}

bool JniUtils::getStaticMethodInfo(JniMethodInfo& info, const char* tag, const char* className,
                                   const char* methodName, const char* signature) {
    JNIEnv* env = getEnv(tag);
    if (!env) return false;
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    // The signature is part of the key, so overloads of one method name get separate entries.
    auto key = std::make_tuple(std::string(className), std::string(methodName), std::string(signature));
    auto found = g_lookups.find(key);
    if (found == g_lookups.end()) {
        jclass local = env->FindClass(className);
        // A failed search leaves an exception pending, which would make the next JNI call invalid.
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (!local) {
            engine::log::debug(tag, "Failed to find class of %s", className);
            return false;
        }
        jmethodID method = env->GetStaticMethodID(local, methodName, signature);
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (!method) {
            engine::log::debug(tag, "Failed to find static method id of %s", methodName);
            env->DeleteLocalRef(local);
            return false;
        }
        // FindClass gives a local reference, bound to this thread and this native call. The global
        // one can be kept and used from other threads, and it stops the class from being unloaded,
        // which would invalidate the method ID.
        auto cls = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        if (!cls) return false;
        ++lookupCount_;
        found = g_lookups.emplace(key, Lookup{cls, method}).first;
    }
    // Reached only on success; on every false return info keeps its former contents.
    info.env = env;
    info.classID = found->second.cls;
    info.methodID = found->second.method;
    return true;
}

std::string JniUtils::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return std::string();
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t cp = chars[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra ++i then skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    // Must follow the loop, as chars is invalid once released.
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring JniUtils::newString(JNIEnv* env, const char* text) {
    // Null has to be caught here, because building a std::string from a null pointer is undefined.
    if (!env || !text) return nullptr;
    return newString(env, std::string(text));
}

jstring JniUtils::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string utf16 = utf8ToUtf16(text);
    // The length is passed explicitly, so zero characters inside the text are kept. The result is
    // a local reference that belongs to the caller's thread.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

// The host's runtime calls this when it loads the game library: keep the VM for every later
// bridge call and ask for JNI 1.4, the version the bridge is written against.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniUtils::setJavaVM(vm);
    return JNI_VERSION_1_4;
}
