#pragma once
// References between scene parts. Ref<T> is a nullable, non-owning pointer whose access raises an
// AuthoringFault when nothing is assigned; List<T> is a vector whose indexing raises one when the
// index lies outside it. Scene objects and components live as long as their scene, so a Ref never
// outlives what it points at within a scene.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/AuthoringFault.h"
#include "engine/scene/TypeName.h"

namespace snake::engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ptr_(p) {}   // NOLINT: implicit on purpose, references are assigned from pointers
  Ref(T& r) : ptr_(&r) {}  // NOLINT

  T& get() const {
    if (!ptr_) throw AuthoringFault("missing reference to a " + ReadableTypeName<T>());
    return *ptr_;
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T* ptr() const noexcept { return ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  bool operator==(const Ref& o) const noexcept { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const noexcept { return ptr_ == p; }

 private:
  T* ptr_ = nullptr;
};

template <class T>
class List {
 public:
  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}

  T& operator[](long long index) { return items_[Checked(index)]; }
  const T& operator[](long long index) const { return items_[Checked(index)]; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Add(T item) { items_.push_back(std::move(item)); }
  void RemoveAt(long long index) { items_.erase(items_.begin() + static_cast<long>(Checked(index))); }
  void Clear() { items_.clear(); }
  void Reserve(int n) { items_.reserve(static_cast<std::size_t>(n)); }
  T& Last() { return (*this)[Count() - 1]; }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }

 private:
  std::size_t Checked(long long index) const {
    if (index < 0 || index >= static_cast<long long>(items_.size())) {
      throw AuthoringFault("index " + std::to_string(index) + " is outside a list of " + std::to_string(items_.size()));
    }
    return static_cast<std::size_t>(index);
  }
  std::vector<T> items_;
};

}  // namespace snake::engine
