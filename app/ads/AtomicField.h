#pragma once

#include <atomic>
#include <concepts>

// A component field that the ad network's thread may write (a flag, a count):
// a std::atomic whose copy takes the value, so that the component holding it
// can still be copied.
template <class T>
class AtomicField {
 public:
  AtomicField(T value = T()) : value_(value) {}
  AtomicField(const AtomicField& other) : value_(other.load()) {}
  AtomicField& operator=(const AtomicField& other) {
    store(other.load());
    return *this;
  }
  AtomicField& operator=(T value) {
    store(value);
    return *this;
  }

  operator T() const { return load(); }
  T load() const { return value_.load(); }
  void store(T value) { value_.store(value); }
  T exchange(T value) { return value_.exchange(value); }
  // The new value.
  T operator++() requires std::integral<T> { return ++value_; }

 private:
  std::atomic<T> value_;
};
