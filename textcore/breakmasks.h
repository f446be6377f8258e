#pragma once
// Bit masks of the bytes that the line break scan looks for, 64 bytes at a
// time: bit i of a mask is set when byte i of the block is LF, CR, the lead
// byte of U+2028 (E2 80 A8), or not ASCII; and the UTF-16 units that the
// block's bytes begin if they are valid UTF-8 (one for each byte but the
// continuation bytes, two for the lead of a four-byte character). They come
// from vector instructions, the widest the processor has.
//
// This header holds declarations only: one of its implementations is built
// for a wider instruction set than the rest of the program.
#include <cstdint>

namespace corvane {

struct BreakMasks {
    uint64_t lf;
    uint64_t cr;
    uint64_t high;
    // Only in blocks where `high` is not 0: U+2028's lead, the leads of
    // two-byte characters (C2..DF) and continuation bytes (80..BF).
    uint64_t e2;
    uint64_t lead2;
    uint64_t continuation;
    int64_t units;
};

// Fills out[0 .. blocks) with the masks of the 64-byte blocks from p.
using BreakMasksFunction = void (*)(const unsigned char *p, int64_t blocks, BreakMasks *out);

// The implementation for this processor.
BreakMasksFunction breakMasksFunction();

// Needs a processor with AVX2; built only where the compiler can make it.
void breakMasksAvx2(const unsigned char *p, int64_t blocks, BreakMasks *out);

// For any processor: the reference the wider implementations must agree with.
void breakMasksPortable(const unsigned char *p, int64_t blocks, BreakMasks *out);

// The line feeds and double quotes of 64-byte blocks, for finding where the
// lines and the records of a CSV or TSV file end: bit i is set when byte i of
// the block is LF (0A) or '"' (22).
struct RecordMasks {
    uint64_t lf;
    uint64_t quote;
};

using RecordMasksFunction = void (*)(const unsigned char *p, int64_t blocks, RecordMasks *out);

RecordMasksFunction recordMasksFunction();
void recordMasksAvx2(const unsigned char *p, int64_t blocks, RecordMasks *out);
void recordMasksPortable(const unsigned char *p, int64_t blocks, RecordMasks *out);

} // namespace corvane
