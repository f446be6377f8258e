#pragma once
// Bit masks of the bytes that the line break scan looks for, 64 bytes at a
// time: bit i of a mask is set when byte i of the block is LF, CR, the lead
// byte of U+2028 (E2 80 A8), or not ASCII. The masks come from vector
// instructions, the widest the processor has.
//
// This header holds declarations only: one of its implementations is built
// for a wider instruction set than the rest of the program.
#include <cstdint>

namespace corvane {

struct BreakMasks {
    uint64_t lf;
    uint64_t cr;
    uint64_t e2; // only in blocks where `high` is not 0
    uint64_t high;
};

// Fills out[0 .. blocks) with the masks of the 64-byte blocks from p.
using BreakMasksFunction = void (*)(const unsigned char *p, int64_t blocks, BreakMasks *out);

// The implementation for this processor.
BreakMasksFunction breakMasksFunction();

// Needs a processor with AVX2; built only where the compiler can make it.
void breakMasksAvx2(const unsigned char *p, int64_t blocks, BreakMasks *out);

} // namespace corvane
