#pragma once
// Doubly linked list of pointers that adds at the front, so the newest subscriber is asked first.
// The engine's listener lists, a dialog's command listeners and a layer's timers use it.
//
// Listeners subscribe and unsubscribe from inside the callbacks of a walk over the very list
// being walked. A removal during a walk therefore only empties the node; the node is unlinked
// once the outermost walk has finished. Entries pushed during a walk land in front of it and
// are not visited by it.
#include <cstddef>

template <typename T>
class PointerList {
 public:
  struct Node {
    T* value;
    Node* next;
    Node* prev;
  };

  PointerList() = default;
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;
  ~PointerList() { FreeNodes(); }

  void Push(T* value) {
    if (!value) return;
    Node* node = new Node{value, head_, nullptr};
    if (head_) head_->prev = node;
    head_ = node;
    ++count_;
  }

  // Removes the first entry that holds value; false when there is none.
  bool Remove(const T* value) {
    if (!value) return false;
    for (Node* node = head_; node; node = node->next) {
      if (node->value != value) continue;
      --count_;
      if (walks_ > 0) {
        node->value = nullptr;
        has_holes_ = true;
      } else {
        Unlink(node);
      }
      return true;
    }
    return false;
  }

  bool Contains(const T* value) const {
    if (!value) return false;
    for (Node* node = head_; node; node = node->next)
      if (node->value == value) return true;
    return false;
  }

  bool IsEmpty() const { return count_ == 0; }
  size_t Size() const { return count_; }

  // The first value (the newest entry), or null.
  T* Front() const {
    for (Node* node = head_; node; node = node->next)
      if (node->value) return node->value;
    return nullptr;
  }

  void Clear() {
    if (walks_ > 0) {
      for (Node* node = head_; node; node = node->next) node->value = nullptr;
      has_holes_ = head_ != nullptr;
      count_ = 0;
      return;
    }
    FreeNodes();
  }

  // Calls fn(value) from the newest entry to the oldest until it returns true; returns the value
  // that stopped the walk, or null. fn may push and remove entries of this list.
  template <typename F>
  T* FindIf(F&& fn) {
    ++walks_;
    T* found = nullptr;
    for (Node* node = head_; node; node = node->next) {
      if (!node->value) continue;
      T* value = node->value;
      if (fn(value)) {
        found = value;
        break;
      }
    }
    if (--walks_ == 0 && has_holes_) Compact();
    return found;
  }

  // Calls fn(value) for every entry, newest first.
  template <typename F>
  void ForEach(F&& fn) {
    FindIf([&](T* value) {
      fn(value);
      return false;
    });
  }

 private:
  void Unlink(Node* node) {
    if (node->prev)
      node->prev->next = node->next;
    else
      head_ = node->next;
    if (node->next) node->next->prev = node->prev;
    delete node;
  }

  void Compact() {
    has_holes_ = false;
    for (Node* node = head_; node;) {
      Node* next = node->next;
      if (!node->value) Unlink(node);
      node = next;
    }
  }

  void FreeNodes() {
    while (head_) {
      Node* next = head_->next;
      delete head_;
      head_ = next;
    }
    count_ = 0;
    has_holes_ = false;
  }

  Node* head_ = nullptr;
  size_t count_ = 0;
  int walks_ = 0;
  bool has_holes_ = false;
};
