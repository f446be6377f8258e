// SHA-256 by the system's library, against the published test vectors, with
// the input fed whole and in pieces of awkward sizes.
#include "platform/sha256.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Hashes the bytes in pieces, going through the list of sizes again and again until the input is
// used up. The list needs at least one size above zero, or the loop would make no progress. Empty
// input calls update not once, so finish works on a fresh hasher.
QString digestOfPieces(const QByteArray &bytes, std::initializer_list<qsizetype> pieceSizes)
{
    Sha256 hasher;
    qsizetype at = 0;
    for (auto size = pieceSizes.begin(); at < bytes.size(); ++size) {
        if (size == pieceSizes.end())
            size = pieceSizes.begin();
        // The last piece is cut to what is left: of the 56 bytes of "448 bits", sizes 1, 0 and 3
        // take 4, and the size 63 then gives 52.
        const qsizetype n = std::min(*size, bytes.size() - at);
        hasher.update(bytes.constData() + at, n);
        at += n;
    }
    return hexOf(hasher.finish());
}

// Later tests pick the rows "empty" and "abc" by index 0 and 1, so these two must stay first.
const struct {
    const char *name;
    QByteArray input;
    const char *digest;
} kVectors[] = {
    {"empty", QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896 bits",
     QByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopq"
                "rstnopqrstu"),
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"a million a", QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

} // namespace

TEST(Sha256, KnownVectorsWholeAndInOddPieces)
{
    for (const auto &v : kVectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(hexOf(sha256Of(v.input)), v.digest);
        // Pieces that straddle the 64-byte blocks every way, an empty one among them.
        EXPECT_EQ(digestOfPieces(v.input, {1, 0, 3, 63, 64, 65, 127, 997, 4093}), v.digest);
    }
}

TEST(Sha256, FinishStartsAgainFromNothingAndAMovedHasherGoesOn)
{
    Sha256 hasher;
    hasher.update(QByteArrayView("ab"));
    // The state after "ab" has to travel with the move; only then does adding "c" give the digest
    // of "abc".
    Sha256 moved = std::move(hasher);
    moved.update(QByteArrayView("c"));
    EXPECT_EQ(hexOf(moved.finish()), kVectors[1].digest);
    // Nothing was added since the last finish, so this is the digest of empty input and not that
    // of "abc" again.
    EXPECT_EQ(hexOf(moved.finish()), kVectors[0].digest);
    moved.update(QByteArrayView("abc"));
    EXPECT_EQ(hexOf(moved.finish()), kVectors[1].digest);
}

TEST(Sha256, HexDigitsReadBackInEitherCaseAndNothingElse)
{
    Sha256Digest digest{};
    ASSERT_TRUE(digestFromHex(QByteArray(kVectors[1].digest).toUpper(), digest));
    EXPECT_EQ(hexOf(digest), kVectors[1].digest);
    const QByteArray good(kVectors[1].digest);
    // One digit short, one too many, a letter beyond f, and a blank in place of the first digit.
    for (const QByteArray &bad : {good.left(63), good + "0", QByteArray(good).replace(10, 1, "g"),
                                  QByteArray(good).replace(0, 1, " ")}) {
        EXPECT_FALSE(digestFromHex(bad, digest)) << bad.constData();
    }
}
