#pragma once
// For a library that reaches an object owned higher up through an accessor: the object handed
// over, or, while none is (a program without the owner, such as the library's tests), a default
// one of the type's own that lives as long as the program.
template <class T>
T& HandedOverOrDefault(T* handedOver) {
  if (handedOver) return *handedOver;
  static T fallback;
  return fallback;
}
