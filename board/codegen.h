// Hints for the compilers, where their code for the hot paths differs.
#pragma once

// Calls on the hot paths (the search's at every node, the generation's for
// every pawn capture and each side's pieces) that clang, the WebAssembly
// build's compiler, leaves as calls, where g++'s code is as good either way.
#if defined(__clang__)
#define TOVELIN_HOT_INLINE [[gnu::always_inline]]
#else
#define TOVELIN_HOT_INLINE
#endif

// WebAssembly's loads add a constant to an address for free, but clang folds
// a global array's address and a field's offset into one constant for each
// field, added apart (and the sums kept alive, spilled). Hiding where the
// element lies makes its fields offsets from one address. Natively the
// array's fixed address in each load is better.
template <typename T>
inline T& element_base(T& element)
{
#if defined(__wasm__)
    T* address = &element;
    __asm__("" : "+r"(address));
    return *address;
#else
    return element;
#endif
}
