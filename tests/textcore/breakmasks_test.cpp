// The line break scan's masks come from the widest vector instructions the
// processor has; whatever is chosen must give exactly the portable masks,
// from any address and on every kind of byte the scan looks for.
#include "textcore/breakmasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace corvane;

namespace {

// Bytes drawn mostly from the ones the masks tell apart: LF, CR, U+2028's
// lead, two-byte leads, continuation bytes, four-byte leads and ASCII.
std::vector<unsigned char> mixedBytes(size_t size, unsigned seed)
{
    static const unsigned char kinds[] = {0x0A, 0x0D, 0xE2, 0x80, 0xA8, 0xBF, 0xC2, 0xDF, 0xC1,
                                          0xE0, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 'a', ' ', 0x00, 0x7F};
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for (unsigned char &byte : bytes) {
        const unsigned pick = random() % 64;
        byte = pick < sizeof kinds ? kinds[pick] : static_cast<unsigned char>(random() % 256);
    }
    return bytes;
}

TEST(BreakMasks, TheChosenImplementationAgreesWithThePortableOneFromAnyAddress)
{
    const BreakMasksFunction chosen = breakMasksFunction();
    if (chosen != breakMasksAvx2)
        GTEST_SKIP() << "no AVX2 on this processor: the portable masks are the only ones";
    constexpr int64_t kBlocks = 257;
    std::vector<unsigned char> bytes = mixedBytes(kBlocks * 64 + 64, 7);
    // Blocks of ASCII only take the short way.
    std::fill(bytes.begin(), bytes.begin() + 256, 'x');
    bytes[5] = '\n';
    bytes[70] = '\r';
    for (size_t offset : {0, 1, 31, 33}) {
        SCOPED_TRACE(offset);
        std::vector<BreakMasks> wide(kBlocks), portable(kBlocks);
        chosen(bytes.data() + offset, kBlocks, wide.data());
        breakMasksPortable(bytes.data() + offset, kBlocks, portable.data());
        for (int64_t b = 0; b < kBlocks; ++b) {
            const BreakMasks &w = wide[size_t(b)], &p = portable[size_t(b)];
            ASSERT_EQ(w.lf, p.lf) << "block " << b;
            ASSERT_EQ(w.cr, p.cr) << "block " << b;
            ASSERT_EQ(w.high, p.high) << "block " << b;
            ASSERT_EQ(w.e2, p.e2) << "block " << b;
            ASSERT_EQ(w.lead2, p.lead2) << "block " << b;
            ASSERT_EQ(w.continuation, p.continuation) << "block " << b;
            ASSERT_EQ(w.units, p.units) << "block " << b;
        }
    }
}

TEST(RecordMasks, TellLineFeedsAndQuotesAndTheChosenOnesAgreeWithThePortableOnes)
{
    constexpr int64_t kBlocks = 65;
    std::vector<unsigned char> bytes = mixedBytes(kBlocks * 64 + 64, 9);
    for (size_t i = 0; i < bytes.size(); i += 7)
        bytes[i] = '"';
    for (size_t offset : {0, 1, 31, 33}) {
        SCOPED_TRACE(offset);
        std::vector<RecordMasks> chosen(kBlocks), portable(kBlocks);
        recordMasksFunction()(bytes.data() + offset, kBlocks, chosen.data());
        recordMasksPortable(bytes.data() + offset, kBlocks, portable.data());
        for (int64_t b = 0; b < kBlocks; ++b) {
            uint64_t lf = 0, quote = 0;
            for (int i = 0; i < 64; ++i) {
                const unsigned char byte = bytes[offset + size_t(b * 64 + i)];
                lf |= uint64_t(byte == '\n') << i;
                quote |= uint64_t(byte == '"') << i;
            }
            ASSERT_EQ(portable[size_t(b)].lf, lf) << "block " << b;
            ASSERT_EQ(portable[size_t(b)].quote, quote) << "block " << b;
            ASSERT_EQ(chosen[size_t(b)].lf, lf) << "block " << b;
            ASSERT_EQ(chosen[size_t(b)].quote, quote) << "block " << b;
        }
    }
}

} // namespace
