// Underflow is forced by squaring a subnormal; the result returned does not change.
#ifndef SNAKE_GLIBC_MATH_UNDERFLOW_H
#define SNAKE_GLIBC_MATH_UNDERFLOW_H
#include <float.h>
#include <math.h>
#include <math-barriers.h>
#define math_check_force_underflow(x)                                                    \
  do {                                                                                   \
    __typeof(x) force_underflow_ = (x);                                                  \
    if (__builtin_fabsf(force_underflow_) < FLT_MIN) math_force_eval(force_underflow_ * force_underflow_); \
  } while (0)
#endif
