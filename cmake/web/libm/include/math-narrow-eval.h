// Both glibc on x86-64 and wasm evaluate float and double in their own precision.
#define math_narrow_eval(x) (x)
