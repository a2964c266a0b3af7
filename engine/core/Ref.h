#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// Base of every reference-counted object. Main thread only.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    int referenceCount() const { return references; }

private:
    template <class T>
    friend class RefPtr;

    void retain() const { ++references; }
    void release() const;

    mutable int references = 0;
};

/// Shares the ownership of a Ref. Converts to and from the plain pointer, which never owns.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object(object), counted(object) {
        if (counted) counted->retain();
    }
    RefPtr(const RefPtr& other) : object(other.object), counted(other.counted) {
        if (counted) counted->retain();
    }
    RefPtr(RefPtr&& other) noexcept
        : object(std::exchange(other.object, nullptr)), counted(std::exchange(other.counted, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object, other.object);
        std::swap(counted, other.counted);
        return *this;
    }
    ~RefPtr() {
        if (counted) counted->release();
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    operator T*() const { return object; }

private:
    T* object = nullptr;
    // The same object. Kept apart so that a RefPtr member needs only a forward declaration of T.
    const Ref* counted = nullptr;
};

/// Keeps the object alive until the end of the current frame.
void autorelease(Ref* object);

/// Gives up what autorelease() holds. The frame loop calls it.
void drainAutoreleasePool();

/// A new object, which lives until the end of the frame unless a RefPtr or a parent node takes it.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    autorelease(object);
    return object;
}

/// Two-phase creation: make<T>(), then T::init(args...). Null when init answers false.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = make<T>();
    return object->init(std::forward<Args>(args)...) ? object : nullptr;
}

}  // namespace engine
