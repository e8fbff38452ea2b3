/*
 * Hands out memory for one document by moving a cursor through linked blocks, with the arena
 * object itself placed in the first block behind its link. When the current block is too short, a
 * new one goes to the front of the list and the rest of the old one stays unused.
 */
#include "engine/data/xml_arena.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kMinBlockBytes = 4096;

}  // namespace

XmlArena* XmlArena::Create(size_t firstBlockBytes) {
  constexpr size_t kHeader =
      (sizeof(Block) + sizeof(XmlArena) + kAlignment - 1) & ~(kAlignment - 1);
  size_t bytes = kHeader + (firstBlockBytes < kMinBlockBytes ? kMinBlockBytes : firstBlockBytes);
  char* memory = static_cast<char*>(::operator new(bytes));
  auto* block = reinterpret_cast<Block*>(memory);
  block->next = nullptr;
  auto* arena = new (memory + sizeof(Block)) XmlArena();
  arena->first_ = block;
  arena->cursor_ = memory + kHeader;
  arena->end_ = memory + bytes;
  arena->nextBlockBytes_ = bytes;
  arena->blocks_ = 1;
  return arena;
}

void XmlArena::Destroy() {
  // The list head is read before the destructor runs, because the arena lies inside the oldest
  // block.
  Block* block = first_;
  this->~XmlArena();
  while (block != nullptr) {
    Block* next = block->next;
    ::operator delete(block);
    block = next;
  }
}

void XmlArena::StartBlock(size_t bytes) {
  // Blocks double, so a document of any size takes a handful of them.
  size_t size = nextBlockBytes_ * 2;
  // A request beyond the doubled size sets the block size itself, and later blocks double from
  // there.
  if (size < bytes + sizeof(Block)) size = bytes + sizeof(Block);
  nextBlockBytes_ = size;
  char* memory = static_cast<char*>(::operator new(size));
  auto* block = reinterpret_cast<Block*>(memory);
  block->next = first_;
  first_ = block;
  ++blocks_;
  cursor_ = memory + sizeof(Block);
  end_ = memory + size;
}

void* XmlArena::Grow(size_t bytes) {
  StartBlock(bytes);
  void* result = cursor_;
  cursor_ += bytes;
  return result;
}

char* XmlArena::CopyString(const char* text, size_t length) {
  char* copy = Allocate<char>(length + 1);
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}
