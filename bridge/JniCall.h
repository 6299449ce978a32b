#pragma once
// One call of a host static method, as every bridge operation makes it: find the class and the
// method (looked up once, then kept: see JniUtils), convert the arguments, call, convert a text
// result, delete every local reference.
// A call that cannot reach the host (no VM, class or method missing) or whose host method throws
// answers the operation's fail value; the reason is logged at debug priority under the tag.

#include <jni.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/JniUtils.h"

namespace jnicall {

// Host strings made for one call's arguments; deleted when the call ends.
class LocalRefs {
  public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject ref : refs_)
            if (ref) env_->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    jstring keep(jstring s) {
        refs_.push_back(s);
        return s;
    }

  private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

inline jvalue toJava(JNIEnv* env, LocalRefs& refs, const char* v) {
    jvalue j;
    j.l = refs.keep(JniUtils::newString(env, v));
    return j;
}
inline jvalue toJava(JNIEnv* env, LocalRefs& refs, const std::string& v) {
    jvalue j;
    j.l = refs.keep(JniUtils::newString(env, v));
    return j;
}
inline jvalue toJava(JNIEnv*, LocalRefs&, bool v) {
    jvalue j;
    j.z = v ? JNI_TRUE : JNI_FALSE;
    return j;
}
inline jvalue toJava(JNIEnv*, LocalRefs&, int v) {
    jvalue j;
    j.i = static_cast<jint>(v);
    return j;
}
inline jvalue toJava(JNIEnv*, LocalRefs&, long long v) {
    jvalue j;
    j.j = static_cast<jlong>(v);
    return j;
}
inline jvalue toJava(JNIEnv*, LocalRefs&, unsigned long long v) {
    jvalue j;
    j.j = static_cast<jlong>(v);
    return j;
}
inline jvalue toJava(JNIEnv*, LocalRefs&, double v) {
    jvalue j;
    j.d = static_cast<jdouble>(v);
    return j;
}

// How an argument reads in the host trace.
inline std::string traceText(const char* v) {
    return v ? v : "null";
}
inline std::string traceText(const std::string& v) {
    return v;
}
inline std::string traceText(bool v) {
    return v ? "true" : "false";
}
inline std::string traceText(int v) {
    return std::to_string(v);
}
inline std::string traceText(long long v) {
    return std::to_string(v);
}
inline std::string traceText(unsigned long long v) {
    return std::to_string(v);
}
inline std::string traceText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

template <typename... Args>
void traceCall(const char* className, const char* method, const Args&... args) {
    if (!JniUtils::isTracing()) return;
    const char* slash = std::strrchr(className, '/');
    std::string line = std::string(slash ? slash + 1 : className) + "." + method + "(";
    bool first = true;
    ((line += (first ? "" : ", ") + traceText(args), first = false), ...);
    (void)first;
    JniUtils::trace(line + ")");
}

template <typename R>
struct Invoke;

template <>
struct Invoke<void> {
    static void call(JniMethodInfo& m, const jvalue* a) {
        m.env->CallStaticVoidMethodA(m.classID, m.methodID, a);
    }
};
template <>
struct Invoke<bool> {
    static bool call(JniMethodInfo& m, const jvalue* a) {
        return m.env->CallStaticBooleanMethodA(m.classID, m.methodID, a) == JNI_TRUE;
    }
};
template <>
struct Invoke<int> {
    static int call(JniMethodInfo& m, const jvalue* a) {
        return static_cast<int>(m.env->CallStaticIntMethodA(m.classID, m.methodID, a));
    }
};
template <>
struct Invoke<long long> {
    static long long call(JniMethodInfo& m, const jvalue* a) {
        return static_cast<long long>(m.env->CallStaticLongMethodA(m.classID, m.methodID, a));
    }
};
template <>
struct Invoke<double> {
    static double call(JniMethodInfo& m, const jvalue* a) {
        return static_cast<double>(m.env->CallStaticDoubleMethodA(m.classID, m.methodID, a));
    }
};
template <>
struct Invoke<std::string> {
    static std::string call(JniMethodInfo& m, const jvalue* a) {
        auto text = static_cast<jstring>(m.env->CallStaticObjectMethodA(m.classID, m.methodID, a));
        if (m.env->ExceptionCheck()) {
            if (text) m.env->DeleteLocalRef(text);
            return std::string();
        }
        std::string out = JniUtils::jstringToString(m.env, text);
        if (text) m.env->DeleteLocalRef(text);
        return out;
    }
};

// Looks up `className.method` (JNI `signature`), hands `args` as Java values to
// `invoke(info, values)`, and answers whether the host method was reached and returned without
// throwing. The arguments' local references are released either way.
template <typename Invoker, typename... Args>
bool invokeStatic(const char* tag, const char* className, const char* method, const char* signature,
                  Invoker&& invoke, const Args&... args) {
    traceCall(className, method, args...);
    JniMethodInfo info;
    if (!JniUtils::getStaticMethodInfo(info, tag, className, method, signature)) return false;
    bool ok = false;
    {
        LocalRefs refs(info.env);
        jvalue values[sizeof...(Args) + 1] = {};
        std::size_t i = 0;
        ((values[i++] = toJava(info.env, refs, args)), ...);
        (void)i;
        invoke(info, static_cast<const jvalue*>(values));
        ok = !JniUtils::clearException(info.env, tag, method);
    }
    return ok;
}

// Calls `className.method` (JNI `signature`) with `args`; answers `fail` when the call cannot be
// made or throws, and says in `reached` whether the host answered. R is bool, int, long long,
// double or std::string; void methods go through callStaticVoid.
template <typename R, typename... Args>
R callStaticReached(bool& reached, const char* tag, const char* className, const char* method,
                    const char* signature, R fail, const Args&... args) {
    R answer = fail;
    reached = invokeStatic(
        tag, className, method, signature,
        [&answer](JniMethodInfo& info, const jvalue* values) { answer = Invoke<R>::call(info, values); },
        args...);
    return reached ? answer : fail;
}

// The same when the caller does not need to know whether the host answered.
template <typename R, typename... Args>
R callStatic(const char* tag, const char* className, const char* method, const char* signature, R fail,
             const Args&... args) {
    bool reached = false;
    return callStaticReached<R>(reached, tag, className, method, signature, fail, args...);
}

// The void form; answers whether the host method was reached and returned normally.
template <typename... Args>
bool callStaticVoid(const char* tag, const char* className, const char* method, const char* signature,
                    const Args&... args) {
    return invokeStatic(
        tag, className, method, signature,
        [](JniMethodInfo& info, const jvalue* values) { Invoke<void>::call(info, values); }, args...);
}

// A callback's text argument as a game text, released when the scope ends.
class CallbackText {
  public:
    CallbackText(JNIEnv* env, jstring text) : text_(JniUtils::jstringToString(env, text)) {}
    const char* c_str() const { return text_.c_str(); }
    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

}  // namespace jnicall
