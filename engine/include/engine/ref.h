// Weak handles to engine objects and components.
#pragma once

#include <memory>

namespace eng {

// Shared liveness flag: true while the owner is alive, false from the moment it is
// destroyed (or its scene unloaded). The flag outlives the owner, so a handle can
// still be asked after the memory of the object itself is gone.
using LiveToken = std::shared_ptr<bool>;

// A weak handle that reads as absent once its target is destroyed, as a screen does
// after its scene is unloaded.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? p->liveToken() : nullptr;
    }
    T* get() const { return (token_ && *token_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    LiveToken token_;
};

}  // namespace eng
