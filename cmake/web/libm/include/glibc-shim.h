// Forced ahead of every glibc source file the web build's math library compiles: the few pieces
// of glibc's build those files expect, for a build that is not glibc's, and the names they define.
//
// Every global the files define is renamed: the public functions to the names the game calls
// (or to snake_* when SNAKE_LIBM_PREFIXED, for compare's build beside the C library's own), the
// tables and helpers to snake_glibc_* so that none meets emscripten's C library's own of the same
// name (it has an __exp2f_data of another layout).
#ifndef SNAKE_GLIBC_SHIM_H
#define SNAKE_GLIBC_SHIM_H

#ifdef SNAKE_LIBM_PREFIXED
#define SNAKE_LIBM_NAME(name) snake_##name
#else
#define SNAKE_LIBM_NAME(name) name
#endif

#define __sinf SNAKE_LIBM_NAME(sinf)
#define __cosf SNAKE_LIBM_NAME(cosf)
#define __sincosf SNAKE_LIBM_NAME(sincosf)
#define __tanf SNAKE_LIBM_NAME(tanf)
#define __atanf SNAKE_LIBM_NAME(atanf)
#define __expf SNAKE_LIBM_NAME(expf)
#define __exp2f SNAKE_LIBM_NAME(exp2f)
#define __log2f SNAKE_LIBM_NAME(log2f)
#define __powf SNAKE_LIBM_NAME(powf)
// asinf, acosf and atan2f are glibc's wrappers around these (entry.c).
#define __ieee754_asinf snake_glibc_asinf
#define __ieee754_acosf snake_glibc_acosf
#define __ieee754_atan2f snake_glibc_atan2f
#define __kernel_tanf snake_glibc_kernel_tanf
#define __sincosf_table snake_glibc_sincosf_table
#define __inv_pio4 snake_glibc_inv_pio4
#define __exp2f_data snake_glibc_exp2f_data
#define __logf_data snake_glibc_logf_data
#define __log2f_data snake_glibc_log2f_data
#define __powf_log2_data snake_glibc_powf_log2_data
#define __math_oflowf snake_glibc_math_oflowf
#define __math_uflowf snake_glibc_math_uflowf
#define __math_may_uflowf snake_glibc_math_may_uflowf
#define __math_divzerof snake_glibc_math_divzerof
#define __math_invalidf snake_glibc_math_invalidf

// Declared here, as glibc's own headers declare its internal names: a call between these files
// (atan2f calls atanf) must not be left to an implicit declaration.
float SNAKE_LIBM_NAME(sinf)(float);
float SNAKE_LIBM_NAME(cosf)(float);
void SNAKE_LIBM_NAME(sincosf)(float, float*, float*);
float SNAKE_LIBM_NAME(tanf)(float);
float SNAKE_LIBM_NAME(atanf)(float);
float SNAKE_LIBM_NAME(expf)(float);
float SNAKE_LIBM_NAME(exp2f)(float);
float SNAKE_LIBM_NAME(log2f)(float);
float SNAKE_LIBM_NAME(powf)(float, float);

// glibc's own build.
#define attribute_hidden
#define __glibc_likely(cond) __builtin_expect((cond), 1)
#define __glibc_unlikely(cond) __builtin_expect((cond), 0)
#define libm_alias_float(from, to)
#define libm_alias_float_other(from, to)
#define libm_alias_finite(from, to)
#define hidden_def(name)
#define strong_alias(name, alias)
#define versioned_symbol(lib, local, symbol, version)
#define __set_errno(value) (errno = (value))
// Only a signalling NaN asks this (powf of 1 or to the power 0); math_config.h defines the test.
#define issignaling(x) issignalingf_inline(x)

#endif
