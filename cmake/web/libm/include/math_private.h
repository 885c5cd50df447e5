// The part of glibc's private math header the float functions use: word access to a float.
#ifndef SNAKE_GLIBC_MATH_PRIVATE_H
#define SNAKE_GLIBC_MATH_PRIVATE_H
#include <errno.h>
#include <stdint.h>
#include <string.h>

#define GET_FLOAT_WORD(i, d) do { float get_float_ = (d); memcpy(&(i), &get_float_, 4); } while (0)
#define SET_FLOAT_WORD(d, i) do { uint32_t set_float_ = (i); memcpy(&(d), &set_float_, 4); } while (0)

float __kernel_tanf(float x, float y, int iy);
#endif
