// compare: prints, for one float function of the C library, a hash of its results per block of
// inputs, so that the desktop's library and the web build's can be compared bit for bit without
// moving 16 GB of results between them. Built natively (the desktop's glibc) and with emcc (the web
// build's functions); the script compare-libm runs both and compares.
//
//   compare hash FUNC FIRST COUNT    hashes of blocks FIRST..FIRST+COUNT-1, one line per block
//   compare count FUNC FIRST COUNT   (web build with -DCOMPARE_AGAINST_LIBC) inputs where the
//                                    game's functions and the C library's own differ, per block
//   compare dump FUNC BLOCK          every input of one block and its result, one line each
//
// A unary function's block is 2^24 consecutive float bit patterns: blocks 0..255 are all 2^32
// floats. A binary function's block is 2^22 pairs from a fixed generator (see pair_of). Every NaN
// counts as one value: the payloads are not the game's business.
#include <inttypes.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef COMPARE_AGAINST_LIBC
// The game's functions under other names (renamed.h), beside the C library's own.
#define SNAKE_LIBM(name) snake_##name
void sincosf(float, float*, float*); // an extension: no header declares it unasked
#else
#define SNAKE_LIBM(name) name
#endif

float SNAKE_LIBM(sinf)(float);
float SNAKE_LIBM(cosf)(float);
float SNAKE_LIBM(tanf)(float);
float SNAKE_LIBM(asinf)(float);
float SNAKE_LIBM(acosf)(float);
float SNAKE_LIBM(atanf)(float);
float SNAKE_LIBM(expf)(float);
float SNAKE_LIBM(exp2f)(float);
float SNAKE_LIBM(log2f)(float);
float SNAKE_LIBM(atan2f)(float, float);
float SNAKE_LIBM(powf)(float, float);
void SNAKE_LIBM(sincosf)(float, float*, float*);

enum { unary_block_bits = 24, pair_block_bits = 22 };

typedef float (*Unary)(float);
typedef float (*Binary)(float, float);
typedef struct {
  const char* name;
  Unary unary;
  Binary binary;
  Unary libc_unary;
  Binary libc_binary;
} Function;

// sincosf is compared through its two halves, each folded into one float result.
static float sincos_sin(float x) { float s, c; SNAKE_LIBM(sincosf)(x, &s, &c); return s; }
static float sincos_cos(float x) { float s, c; SNAKE_LIBM(sincosf)(x, &s, &c); return c; }
#ifdef COMPARE_AGAINST_LIBC
static float libc_sincos_sin(float x) { float s, c; sincosf(x, &s, &c); return s; }
static float libc_sincos_cos(float x) { float s, c; sincosf(x, &s, &c); return c; }
#define LIBC(u, b) u, b
#else
#define LIBC(u, b) 0, 0
#endif

static const Function functions[] = {
  {"sinf", SNAKE_LIBM(sinf), 0, LIBC(sinf, 0)},
  {"cosf", SNAKE_LIBM(cosf), 0, LIBC(cosf, 0)},
  {"sincosf.sin", sincos_sin, 0, LIBC(libc_sincos_sin, 0)},
  {"sincosf.cos", sincos_cos, 0, LIBC(libc_sincos_cos, 0)},
  {"tanf", SNAKE_LIBM(tanf), 0, LIBC(tanf, 0)},
  {"asinf", SNAKE_LIBM(asinf), 0, LIBC(asinf, 0)},
  {"acosf", SNAKE_LIBM(acosf), 0, LIBC(acosf, 0)},
  {"atanf", SNAKE_LIBM(atanf), 0, LIBC(atanf, 0)},
  {"expf", SNAKE_LIBM(expf), 0, LIBC(expf, 0)},
  {"exp2f", SNAKE_LIBM(exp2f), 0, LIBC(exp2f, 0)},
  {"log2f", SNAKE_LIBM(log2f), 0, LIBC(log2f, 0)},
  {"atan2f", 0, SNAKE_LIBM(atan2f), LIBC(0, atan2f)},
  {"powf", 0, SNAKE_LIBM(powf), LIBC(0, powf)},
  // Exact in every C library: the web build keeps emscripten's, and this shows it may.
  {"fmodf", 0, fmodf, LIBC(0, fmodf)},
};

static uint32_t bits_of(float f) {
  if (f != f) return 0x7fc00000u;
  uint32_t u;
  memcpy(&u, &f, sizeof u);
  return u;
}

static float float_of(uint32_t u) {
  float f;
  memcpy(&f, &u, sizeof f);
  return f;
}

static uint64_t splitmix(uint64_t* state) {
  uint64_t z = (*state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

// Pair number n: a quarter of them any two bit patterns; the rest the arguments a game passes, in
// [-64, 64] (uniform in value), [-2, 2] (denser near zero) or, for the second, a small integer or
// half (powf's usual exponents).
static void pair_of(uint64_t n, float* a, float* b) {
  uint64_t state = n * 0x2545f4914f6cdd1du + 1u;
  uint64_t r = splitmix(&state), s = splitmix(&state);
  uint32_t ra = (uint32_t)r, rb = (uint32_t)(r >> 32);
  switch (s & 3u) {
  case 0:
    *a = float_of(ra);
    *b = float_of(rb);
    break;
  case 1:
    *a = (float)((double)ra / 4294967296.0 * 128.0 - 64.0);
    *b = (float)((double)rb / 4294967296.0 * 128.0 - 64.0);
    break;
  case 2:
    *a = float_of((ra & 0x807fffffu) | ((118u + (ra >> 23) % 10u) << 23));
    *b = float_of((rb & 0x807fffffu) | ((118u + (rb >> 23) % 10u) << 23));
    break;
  default:
    *a = (float)((double)ra / 4294967296.0 * 128.0 - 64.0);
    *b = (float)((int)(rb % 17u) - 8) * ((s >> 8) & 1u ? 0.5f : 1.0f);
    break;
  }
}

static uint64_t mix(uint64_t h, uint32_t v) {
  h ^= v;
  h *= 0x100000001b3u;
  return h ^ (h >> 29);
}

static const Function* find(const char* name) {
  for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i)
    if (strcmp(functions[i].name, name) == 0) return &functions[i];
  return 0;
}

static uint64_t block_size(const Function* f) {
  return f->unary ? (1u << unary_block_bits) : (1u << pair_block_bits);
}

// The results of the game's function (which = 0) or the C library's (which = 1) for input i.
static uint32_t result(const Function* f, int which, uint64_t i, uint32_t* in_a, uint32_t* in_b) {
  if (f->unary) {
    float x = float_of((uint32_t)i);
    *in_a = (uint32_t)i;
    *in_b = 0;
    return bits_of(which ? f->libc_unary(x) : f->unary(x));
  }
  float a, b;
  pair_of(i, &a, &b);
  *in_a = bits_of(a);
  *in_b = bits_of(b);
  return bits_of(which ? f->libc_binary(a, b) : f->binary(a, b));
}

static int usage(void) {
  fprintf(stderr, "usage: compare hash|count FUNC FIRST COUNT | compare dump FUNC BLOCK\nfunctions:");
  for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i) fprintf(stderr, " %s", functions[i].name);
  fprintf(stderr, "\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const Function* f = find(argv[2]);
  if (!f) return usage();
  uint64_t first = strtoull(argv[3], 0, 10), count = argc > 4 ? strtoull(argv[4], 0, 10) : 1;
  uint64_t size = block_size(f);
  uint32_t a, b;
  if (strcmp(argv[1], "hash") == 0) {
    for (uint64_t block = first; block < first + count; ++block) {
      uint64_t h = 0xcbf29ce484222325u;
      for (uint64_t i = block * size; i < (block + 1) * size; ++i) h = mix(h, result(f, 0, i, &a, &b));
      printf("%s %" PRIu64 " %016" PRIx64 "\n", f->name, block, h);
    }
  } else if (strcmp(argv[1], "count") == 0) {
    if (!f->libc_unary && !f->libc_binary) {
      fprintf(stderr, "compare: count needs the build with -DCOMPARE_AGAINST_LIBC\n");
      return 2;
    }
    for (uint64_t block = first; block < first + count; ++block) {
      uint64_t differ = 0;
      for (uint64_t i = block * size; i < (block + 1) * size; ++i)
        differ += result(f, 0, i, &a, &b) != result(f, 1, i, &a, &b);
      printf("%s %" PRIu64 " %" PRIu64 "\n", f->name, block, differ);
    }
  } else if (strcmp(argv[1], "dump") == 0) {
    for (uint64_t i = first * size; i < (first + 1) * size; ++i) {
      uint32_t r = result(f, 0, i, &a, &b);
      printf("%08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", a, b, r);
    }
  } else {
    return usage();
  }
  return 0;
}
