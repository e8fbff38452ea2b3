/*
 * MulDiv adds half the divisor before truncating: 7 * 1 / 2 gives 4, and -7 * 1 / 2 gives -4.
 */
#include "engine/base/win_arith.h"

#include <climits>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long product = static_cast<long long>(a) * b;
  long long divisor = c;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  long long half = divisor / 2;
  long long result = (product >= 0 ? product + half : product - half) / divisor;
  // The range is symmetric, so a result of exactly INT_MIN also gives -1.
  if (result > INT_MAX || result < -INT_MAX) return -1;
  return static_cast<int>(result);
}
