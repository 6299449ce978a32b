#pragma once
// The end of two-phase creation: an object whose init succeeded is autoreleased and answered;
// one whose init failed is destroyed and null answered.

namespace engine {
namespace detail {

template <class T>
T* finishCreate(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace detail
}  // namespace engine
