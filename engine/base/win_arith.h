#pragma once
// The Windows arithmetic the engine was written against, and the saturating conversions that
// keep damaged or extreme values inside an int, one helper each, so every caller gets the same
// rounding, wrapping and sign rules.
#include <cstdint>

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the result
// does not fit in an int (the Windows rule, which callers treat as an error value).
int MulDiv(int a, int b, int c);

// The value as an int, held at INT_MIN or INT_MAX when it lies beyond them; NaN gives 0. (An int
// argument is ambiguous on purpose: it needs no saturation.)
constexpr int SaturateToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}
constexpr int SaturateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(value);
}

// The 16-bit halves of a 32-bit value.
constexpr uint16_t LoWord(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}
constexpr uint16_t HiWord(uint32_t value) {
  return static_cast<uint16_t>(value >> 16);
}

// The signed coordinates packed in a mouse message's lParam: negative beyond the left or top edge
// while the mouse is captured.
constexpr int GetXLParam(intptr_t lparam) {
  return static_cast<int16_t>(LoWord(static_cast<uint32_t>(lparam)));
}
constexpr int GetYLParam(intptr_t lparam) {
  return static_cast<int16_t>(HiWord(static_cast<uint32_t>(lparam)));
}

// Two 16-bit halves in one 32-bit value: low in bits 0..15, high in bits 16..31.
constexpr uint32_t MakeLong(uint32_t low, uint32_t high) {
  return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
// As MakeLong, zero-extended to an lParam (negative coordinates stay in their 16-bit form).
constexpr intptr_t MakeLParam(int low, int high) {
  return static_cast<intptr_t>(MakeLong(static_cast<uint32_t>(low), static_cast<uint32_t>(high)));
}

// Millisecond times are 32-bit counts that wrap after about 49.7 days; the time from earlier to
// later is their unsigned difference, correct across the wrap.
constexpr uint32_t TimeDiff(uint32_t later, uint32_t earlier) {
  return later - earlier;
}
// The same difference read as signed: negative when later is in fact before earlier (by less
// than about 24.8 days), for deadlines that may already have passed.
constexpr int32_t SignedTimeDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}
