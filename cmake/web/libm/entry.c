// The public faces of glibc's asinf, acosf and atan2f, as glibc's wrappers give them around the
// kernels it compiles: a domain error is a NaN with errno EDOM, and a result that underflowed to
// zero sets ERANGE. (The other functions are their own public faces.)
#include <errno.h>
#include <math.h>

float snake_glibc_asinf(float x);
float snake_glibc_acosf(float x);
float snake_glibc_atan2f(float y, float x);

float SNAKE_LIBM_NAME(asinf)(float x) {
  if (__builtin_expect(isgreater(fabsf(x), 1.0f), 0)) {
    errno = EDOM;
    return NAN;
  }
  return snake_glibc_asinf(x);
}

float SNAKE_LIBM_NAME(acosf)(float x) {
  if (__builtin_expect(isgreater(fabsf(x), 1.0f), 0)) {
    errno = EDOM;
    return NAN;
  }
  return snake_glibc_acosf(x);
}

float SNAKE_LIBM_NAME(atan2f)(float y, float x) {
  float z = snake_glibc_atan2f(y, x);
  if (__builtin_expect(z == 0.0f && y != 0.0f && isfinite(x), 0)) errno = ERANGE;
  return z;
}
