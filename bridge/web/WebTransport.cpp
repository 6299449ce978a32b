// The bridge's calls carried to the page's JavaScript host (see jni.h beside this file), and the
// bridge's VM access (JniUtils, HostJvm) for the page's one thread.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "bridge/HostJvm.h"
#include "bridge/JniUtils.h"
#include "engine/base/Log.h"

// What a jmethodID points at. GetStaticMethodID builds it once, with the signature already split,
// so a call can read its untyped jvalue array without parsing again.
struct WebHostMethod {
    std::string className;
    std::string name;
    std::string signature;
    std::vector<char> argTypes;  // one per parameter: Z, B, C, S, I, J, F, D, or L for a text
    char returnType = 'V';       // V, Z, I, J, D or L
};

// clang-format off
// Whether the page's host has the class (and, with a method name, that static method).
EM_JS(int, beatling_web_has, (const char* cls, const char* method), {
    var host = Module.beatlingHost;
    if (!host) return 0;
    return host.hasMethod(UTF8ToString(cls), method ? UTF8ToString(method) : null) ? 1 : 0;
});

// Calls a host method with its arguments as JSON; answers the result as a number, or for a text
// a malloc'd UTF-8 copy (0 for null). `threw` receives a malloc'd message when the host threw.
EM_JS(double, beatling_web_call, (const char* cls, const char* method, const char* args, int kind, char** threw), {
    var toC = function(s) {
        // lengthBytesUTF8 leaves out the terminator, so one byte is added for it.
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    };
    try {
        var result = Module.beatlingHost.call(UTF8ToString(cls), UTF8ToString(method), JSON.parse(UTF8ToString(args)));
        // The kinds are the character codes of the return letters: 76 is L, 90 is Z and 86 is V. A
        // null text answers 0, while an empty text answers a real address holding only the
        // terminator.
        if (kind == 76) return result === null || result === undefined ? 0 : toC(String(result));
        if (kind == 90) return result ? 1 : 0;
        if (kind == 86) return 0;
        var n = Number(result);
        // NaN and the infinities become 0, because the integer callers cast this number and such a
        // cast would be undefined in C++.
        return isFinite(n) ? n : 0;
    } catch (error) {
        // HEAP32 is indexed in four-byte words, so the byte address is shifted right by 2. The C++
        // caller frees the message.
        HEAP32[threw >> 2] = toC(String(error && error.stack ? error.stack : error));
        return 0;
    }
});

EM_JS(int, beatling_web_drain, (), {
    var host = Module.beatlingHost;
    return host ? host.drain() : -1;
});

EM_JS(int, beatling_web_exit_requested, (), {
    var host = Module.beatlingHost;
    return host && host.exitRequested ? 1 : 0;
});
// clang-format on

namespace {

JNIEnv g_env;
JavaVM g_vm;

// Splits a JNI signature into one letter for each parameter and sets the return letter. For
// example, (Ljava/lang/String;I)Z gives L and I, and returns Z. The scan starts at 1 to skip the
// opening parenthesis.
std::vector<char> parameterTypes(const std::string& signature, char& returnType) {
    std::vector<char> types;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        char c = signature[i];
        if (c == 'L') {
            // A class name runs to its semicolon and counts as one L; without a semicolon the scan
            // ends here.
            std::size_t end = signature.find(';', i);
            types.push_back('L');
            i = end == std::string::npos ? signature.size() : end + 1;
        } else {
            types.push_back(c);
            ++i;
        }
    }
    // The index now stands on the closing parenthesis. For ()V it is 1, so the letter is read at
    // 2; a signature that stops early counts as V.
    returnType = i + 1 < signature.size() ? signature[i + 1] : 'V';
    return types;
}

void appendJsonText(std::string& out, const std::string& text) {
    out += '"';
    // Read as unsigned, so the bytes of multi-byte UTF-8 characters are 0x80 or more and pass
    // through unchanged instead of looking like control characters.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Builds the JSON array the page parses. A jvalue does not record its type, so the signature
// letter decides which member is read, and args must hold at least one value for each letter. A
// text a"b and the int 3 give ["a\"b",3].
std::string argumentsJson(const WebHostMethod& m, const jvalue* args) {
    std::string out = "[";
    for (std::size_t k = 0; k < m.argTypes.size(); ++k) {
        if (k) out += ',';
        const jvalue& v = args[k];
        char number[40];
        switch (m.argTypes[k]) {
            case 'Z':
                out += v.z ? "true" : "false";
                break;
            case 'I':
                out += std::to_string(v.i);
                break;
            case 'J':
                out += std::to_string(v.j);
                break;
            case 'D':
                // Seventeen significant digits bring a double back exactly; nine are enough for a
                // float below.
                std::snprintf(number, sizeof number, "%.17g", v.d);
                out += number;
                break;
            case 'F':
                std::snprintf(number, sizeof number, "%.9g", static_cast<double>(v.f));
                out += number;
                break;
            case 'L': {
                // The cast is unchecked, so an L argument must be a WebHostString or null.
                auto* text = static_cast<WebHostString*>(v.l);
                if (text)
                    appendJsonText(out, text->utf8);
                else
                    out += "null";
                break;
            }
            default:
                out += std::to_string(v.i);
        }
    }
    return out + "]";
}

// The common path of the CallStatic methods. A null method answers 0 without reaching the page. If
// the host throws, the message becomes the pending exception and the answer is 0, so callers must
// check for an exception to tell that from a real 0.
double call(JNIEnv& env, jmethodID method, const jvalue* args, char kind) {
    if (!method) return 0;
    char* threw = nullptr;
    std::string json = argumentsJson(*method, args);
    double answer =
        beatling_web_call(method->className.c_str(), method->name.c_str(), json.c_str(), kind, &threw);
    if (threw) {
        auto* error = new WebHostThrowable();
        // The message is copied before its malloc'd buffer is freed.
        error->what = threw;
        std::free(threw);
        // The environment owns one pending exception, so an older one is deleted before the new
        // one takes its place.
        if (env.pending) delete env.pending;
        env.pending = error;
    }
    return answer;
}

}  // namespace

// ---- the environment -------------------------------------------------------------------------

jclass JNIEnv::FindClass(const char* name) {
    static std::map<std::string, std::unique_ptr<WebHostClass>> classes;
    if (!name || !beatling_web_has(name, nullptr)) return nullptr;
    auto& known = classes[name];
    if (!known) {
        known = std::make_unique<WebHostClass>();
        known->name = name;
    }
    return known.get();
}

jmethodID JNIEnv::GetStaticMethodID(jclass cls, const char* name, const char* signature) {
    static std::map<std::tuple<std::string, std::string, std::string>, std::unique_ptr<WebHostMethod>>
        methods;
    if (!cls || !name || !signature || !beatling_web_has(cls->name.c_str(), name)) return nullptr;
    // The page was asked by name alone. The signature is part of the key because it decides how
    // arguments and result are converted, so two signatures of one name get two handles.
    auto& known = methods[{cls->name, name, signature}];
    if (!known) {
        known = std::make_unique<WebHostMethod>();
        known->className = cls->name;
        known->name = name;
        known->signature = signature;
        known->argTypes = parameterTypes(signature, known->returnType);
    }
    return known.get();
}

void JNIEnv::CallStaticVoidMethodA(jclass, jmethodID method, const jvalue* args) {
    call(*this, method, args, 'V');
}
jboolean JNIEnv::CallStaticBooleanMethodA(jclass, jmethodID method, const jvalue* args) {
    return call(*this, method, args, 'Z') != 0 ? JNI_TRUE : JNI_FALSE;
}
// The page's number arrives as a double and the cast drops its fraction, so 2.7 becomes 2.
jint JNIEnv::CallStaticIntMethodA(jclass, jmethodID method, const jvalue* args) {
    return static_cast<jint>(call(*this, method, args, 'I'));
}
jlong JNIEnv::CallStaticLongMethodA(jclass, jmethodID method, const jvalue* args) {
    return static_cast<jlong>(call(*this, method, args, 'J'));
}
jdouble JNIEnv::CallStaticDoubleMethodA(jclass, jmethodID method, const jvalue* args) {
    return call(*this, method, args, 'D');
}
jobject JNIEnv::CallStaticObjectMethodA(jclass, jmethodID method, const jvalue* args) {
    // The address of the text travels back as a double, which holds integers up to 2^53 exactly.
    auto address = static_cast<std::uintptr_t>(call(*this, method, args, 'L'));
    // A null text and a pending exception both give null. Freeing a null address does nothing, so
    // one path serves both.
    if (!address || pending) {
        std::free(reinterpret_cast<char*>(address));
        return nullptr;
    }
    auto* text = new WebHostString();
    text->utf8 = reinterpret_cast<const char*>(address);
    std::free(reinterpret_cast<char*>(address));
    return text;
}

void JNIEnv::ExceptionClear() {
    delete pending;
    pending = nullptr;
}

void JNIEnv::DeleteLocalRef(jobject ref) {
    // Classes belong to the transport; everything else was made for the caller.
    if (ref && !dynamic_cast<WebHostClass*>(ref)) delete ref;
}

jint JavaVM::GetEnv(void** env, jint) {
    *env = &g_env;
    return JNI_OK;
}

// ---- what the page's callbacks use -----------------------------------------------------------

extern "C" {

// The environment the page hands every native callback, as a VM would.
EMSCRIPTEN_KEEPALIVE JNIEnv* beatling_web_env() {
    return &g_env;
}

// A text argument for a native callback (the page releases it after the call).
EMSCRIPTEN_KEEPALIVE jstring beatling_web_string(const char* utf8) {
    auto* text = new WebHostString();
    text->utf8 = utf8 ? utf8 : "";
    return text;
}

// The pointer belongs to the text object and is valid only until that object is released.
EMSCRIPTEN_KEEPALIVE const char* beatling_web_string_utf8(jstring text) {
    return text ? text->utf8.c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void beatling_web_release(jobject ref) {
    g_env.DeleteLocalRef(ref);
}

}  // extern "C"

// ---- the bridge's VM access ------------------------------------------------------------------

namespace {
std::mutex g_traceMutex;
std::FILE* g_traceFile = nullptr;
// -1 means the environment variable has not been read yet, 0 means tracing is off and 1 means it
// is on.
int g_traceState = -1;
// Lookups by (class, method, signature), kept for the module's life: the page's host is the same
// object from start to end.
std::map<std::tuple<std::string, std::string, std::string>, std::pair<jclass, jmethodID>> g_lookups;
}  // namespace

// The VM here is fixed, so the argument is ignored and only the remembered lookups are dropped.
void JniUtils::setJavaVM(JavaVM*) {
    g_lookups.clear();
}

JavaVM* JniUtils::getJavaVM() {
    return &g_vm;
}

JNIEnv* JniUtils::getEnv(const char*) {
    return &g_env;
}

// Fills info from the remembered lookup or asks the environment once. Failures are not remembered,
// so a missing class or method is asked for again next time, and info is left untouched on false.
bool JniUtils::getStaticMethodInfo(JniMethodInfo& info, const char* tag, const char* className,
                                   const char* methodName, const char* signature) {
    auto key = std::make_tuple(std::string(className), std::string(methodName), std::string(signature));
    auto found = g_lookups.find(key);
    if (found == g_lookups.end()) {
        jclass cls = g_env.FindClass(className);
        if (!cls) {
            engine::log::debug(tag, "Failed to find class of %s", className);
            return false;
        }
        jmethodID method = g_env.GetStaticMethodID(cls, methodName, signature);
        if (!method) {
            engine::log::debug(tag, "Failed to find static method id of %s", methodName);
            return false;
        }
        // Counts only successful lookups that were not already remembered.
        ++lookupCount_;
        found = g_lookups.emplace(key, std::make_pair(cls, method)).first;
    }
    info.env = &g_env;
    info.classID = found->second.first;
    info.methodID = found->second.second;
    return true;
}

void JniUtils::forgetLookups() {
    g_lookups.clear();
}

long JniUtils::lookupCount_ = 0;

std::string JniUtils::jstringToString(JNIEnv*, jstring text) {
    return text ? text->utf8 : std::string();
}

jstring JniUtils::newString(JNIEnv* env, const char* text) {
    // A null text stays a null reference; beatling_web_string would turn it into an empty text.
    if (!env || !text) return nullptr;
    return beatling_web_string(text);
}

jstring JniUtils::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    return beatling_web_string(text.c_str());
}

// Closes the previous trace file and appends to the new one. An empty path or a failed open turns
// tracing off.
void JniUtils::setTraceFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (g_traceFile) std::fclose(g_traceFile);
    g_traceFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    g_traceState = g_traceFile ? 1 : 0;
}

// The first call reads the environment variable unless setTraceFile has already run, in which case
// that choice stands. It must not be called with the trace mutex held, because setTraceFile locks
// it.
bool JniUtils::isTracing() {
    if (g_traceState < 0) {
        const char* path = std::getenv("BEATLING_HOST_TRACE");
        setTraceFile(path ? path : "");
    }
    return g_traceState == 1;
}

void JniUtils::trace(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (!g_traceFile) return;
    std::fprintf(g_traceFile, "%s\n", line.c_str());
    // Flushed after each line, so what was traced is handed on even if the program stops abruptly.
    std::fflush(g_traceFile);
}

bool JniUtils::clearException(JNIEnv* env, const char* tag, const char* methodName) {
    if (!env->ExceptionCheck()) return false;
    // Copied first, because ExceptionClear deletes the object that holds the message.
    std::string what = env->ExceptionOccurred() ? env->ExceptionOccurred()->what : std::string();
    env->ExceptionClear();
    engine::log::debug(tag, "Exception in %s: %s", methodName ? methodName : "?", what.c_str());
    return true;
}

// ---- the host, as HostJvm offers it to the launcher ------------------------------------------

JavaVM* HostJvm::start(const HostJvmOptions&, std::string*) {
    // There is no VM to launch, so the options are ignored and the error text is left alone.
    return &g_vm;
}

JavaVM* HostJvm::vm() {
    return &g_vm;
}

JNIEnv* HostJvm::env() {
    return &g_env;
}

bool HostJvm::loadLibrary(const std::string&, std::string* error) {
    if (error) *error = "the page's host has the game built in";
    return false;
}

// Answers whatever the page's drain returns, or -1 when the page has no host object.
int HostJvm::drainHostQueue() {
    return beatling_web_drain();
}

bool HostJvm::exitRequested() {
    return beatling_web_exit_requested() != 0;
}

std::string HostJvm::hostJarPath() {
    return {};
}
