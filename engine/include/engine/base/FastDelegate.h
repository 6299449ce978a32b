#pragma once
// A bound member-function callback: an object pointer plus a member-function pointer.
//
// Delegates are plain values: copy them freely, compare them, store them in maps. An unbound
// (default-constructed) delegate does nothing when called and answers a value-initialised result.
// The delegate does not own or retain its object; whoever binds it keeps the object alive.
// A dispatcher that calls it keeps an engine object alive for the call through `ref()`:
//
//     engine::RefPtr<engine::Ref> keep(handler.ref());  // the handler may hide its own dialog
//     handler(result);
//
//     FastDelegate<void(int)> onScore(this, &GameMainLayer::onScoreChanged);
//     onScore(120);

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {
class Ref;
}

template <typename Signature>
class FastDelegate;

template <typename R, typename... Args>
class FastDelegate<R(Args...)> {
  public:
    FastDelegate() = default;

    template <class T, class Base>
    FastDelegate(T* object, R (Base::*method)(Args...)) {
        bind(object, method);
    }

    template <class T, class Base>
    FastDelegate(const T* object, R (Base::*method)(Args...) const) {
        bind(object, method);
    }

    template <class T, class Base>
    void bind(T* object, R (Base::*method)(Args...)) {
        static_assert(std::is_base_of_v<Base, T> || std::is_same_v<Base, T>,
                      "the method must belong to the object's class or one of its bases");
        using Method = R (Base::*)(Args...);
        store(static_cast<Base*>(object), method, &invoke<Base, Method>);
        mRef = refOf(object);
    }

    template <class T, class Base>
    void bind(const T* object, R (Base::*method)(Args...) const) {
        using Method = R (Base::*)(Args...) const;
        store(const_cast<Base*>(static_cast<const Base*>(object)), method, &invokeConst<Base, Method>);
        mRef = refOf(const_cast<T*>(object));
    }

    void clear() { *this = FastDelegate(); }

    bool empty() const { return mStub == nullptr || mObject == nullptr; }
    explicit operator bool() const { return !empty(); }

    R operator()(Args... args) const {
        if (empty()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R();
            }
        }
        return mStub(mObject, mMethod, std::forward<Args>(args)...);
    }

    bool operator==(const FastDelegate& other) const {
        return mObject == other.mObject && mStub == other.mStub &&
               std::memcmp(mMethod, other.mMethod, sizeof(mMethod)) == 0;
    }
    bool operator!=(const FastDelegate& other) const { return !(*this == other); }

    // A strict order so delegates can key ordered containers.
    bool operator<(const FastDelegate& other) const {
        if (mObject != other.mObject) return std::less<void*>()(mObject, other.mObject);
        if (mStub != other.mStub)
            return std::less<const void*>()(reinterpret_cast<const void*>(mStub),
                                            reinterpret_cast<const void*>(other.mStub));
        return std::memcmp(mMethod, other.mMethod, sizeof(mMethod)) < 0;
    }

    // The bound object, for tests and diagnostics.
    void* object() const { return mObject; }
    // The bound object as an engine object, or null when it is not one (or nothing is bound).
    engine::Ref* ref() const { return mRef; }

  private:
    template <class T>
    static engine::Ref* refOf(T* object) {
        if constexpr (std::is_base_of_v<engine::Ref, T>)
            return object;
        else
            return nullptr;
    }

    struct Probe {
        virtual ~Probe() = default;
    };
    // Large enough for a member-function pointer of any class on the ABIs we build for.
    static constexpr std::size_t kMethodBytes = sizeof(void(Probe::*)()) * 2;
    using Stub = R (*)(void*, const unsigned char*, Args&&...);

    template <class Base, class Method>
    static R invoke(void* object, const unsigned char* raw, Args&&... args) {
        Method method;
        std::memcpy(&method, raw, sizeof(Method));
        return (static_cast<Base*>(object)->*method)(std::forward<Args>(args)...);
    }

    template <class Base, class Method>
    static R invokeConst(void* object, const unsigned char* raw, Args&&... args) {
        Method method;
        std::memcpy(&method, raw, sizeof(Method));
        return (static_cast<const Base*>(object)->*method)(std::forward<Args>(args)...);
    }

    template <class Method>
    void store(void* object, Method method, Stub stub) {
        static_assert(sizeof(Method) <= kMethodBytes, "member-function pointer too large for FastDelegate");
        std::memset(mMethod, 0, sizeof(mMethod));
        std::memcpy(mMethod, &method, sizeof(Method));
        mObject = object;
        mStub = method ? stub : nullptr;
    }

    void* mObject = nullptr;
    engine::Ref* mRef = nullptr;  // mObject as an engine object, if it is one
    Stub mStub = nullptr;
    alignas(void*) unsigned char mMethod[kMethodBytes] = {};
};

// Builds a delegate with the signature deduced from the member function.
template <class T, class Base, typename R, typename... Args>
FastDelegate<R(Args...)> MakeDelegate(T* object, R (Base::*method)(Args...)) {
    return FastDelegate<R(Args...)>(object, method);
}
