// glibc's barriers keep the compiler from folding away the operations that raise floating-point
// exceptions; the results do not depend on them. A volatile store and load do the same here.
#ifndef SNAKE_GLIBC_MATH_BARRIERS_H
#define SNAKE_GLIBC_MATH_BARRIERS_H
#define math_opt_barrier(x) ({ volatile __typeof(x) opt_barrier_ = (x); opt_barrier_; })
#define math_force_eval(x) do { volatile __typeof(x) force_eval_ = (x); (void)force_eval_; } while (0)
#endif
