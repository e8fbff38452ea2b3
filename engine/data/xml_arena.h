#pragma once
// The memory of one parsed XML document: node records, their arrays and a copy of the text that
// names, values and texts point into. Memory is taken by bumping a pointer through a few large
// blocks and is given back all at once, when no handle into the document is left.
#include <cstddef>
#include <cstdint>

class XmlArena {
 public:
  // A new arena whose first block has room for about firstBlockBytes. Never null: running out
  // of memory ends the program, as any other allocation does.
  static XmlArena* Create(size_t firstBlockBytes);
  // Frees every block, the arena itself included.
  void Destroy();

  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;

  // Uninitialised room for count objects of T, suitably aligned.
  template <class T>
  T* Allocate(size_t count) {
    static_assert(alignof(T) <= kAlignment);
    return static_cast<T*>(AllocateBytes(count * sizeof(T)));
  }
  // A NUL-terminated copy of length bytes.
  char* CopyString(const char* text, size_t length);

  // Room for count objects of T at the cursor, contiguous, without taking it: the next
  // Reserve or Allocate starts at the same place unless it needs a new block. Commit takes
  // the first count objects of the room last reserved.
  template <class T>
  T* Reserve(size_t count) {
    static_assert(alignof(T) <= kAlignment && sizeof(T) % kAlignment == 0);
    size_t bytes = count * sizeof(T);
    if (static_cast<size_t>(end_ - cursor_) < bytes) StartBlock(bytes);
    return reinterpret_cast<T*>(cursor_);
  }
  template <class T>
  void Commit(size_t count) {
    cursor_ += count * sizeof(T);
  }

  // Handles into the document: node handles held outside the parent-child links.
  void AddHandle() { ++handles_; }
  // True when that was the last one; the caller then destroys the arena.
  bool DropHandle() { return --handles_ == 0; }

  // Blocks taken so far, for the benchmark's bookkeeping and the tests.
  int BlockCount() const { return blocks_; }

 private:
  static constexpr size_t kAlignment = 8;  // enough for every record kind kept here
  struct Block {
    Block* next;
  };

  XmlArena() = default;
  void* AllocateBytes(size_t bytes) {
    bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (static_cast<size_t>(end_ - cursor_) < bytes) return Grow(bytes);
    void* result = cursor_;
    cursor_ += bytes;
    return result;
  }
  void* Grow(size_t bytes);
  void StartBlock(size_t bytes);  // a new block with room for at least bytes

  char* cursor_ = nullptr;
  char* end_ = nullptr;
  Block* first_ = nullptr;  // newest first; the last one also holds this object
  size_t nextBlockBytes_ = 0;
  int64_t handles_ = 0;
  int blocks_ = 0;
};
