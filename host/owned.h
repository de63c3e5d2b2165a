// An owning pointer to one object on the heap. The core needs only this much
// of std::unique_ptr, and <memory> costs every translation unit that includes
// it a third of a second to parse.
#pragma once

#include <utility>

namespace qm {

template <class T>
class Owned {
 public:
  Owned() = default;
  // Takes over `object`, which was made with `new` (or is null).
  explicit Owned(T* object) noexcept : object_(object) {}
  template <class... Args>
  static Owned make(Args&&... args) {
    return Owned(new T(std::forward<Args>(args)...));
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      delete object_;
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~Owned() { delete object_; }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Gives the object up to the caller, who must hand it back to an Owned.
  T* release() noexcept { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

}  // namespace qm
