#pragma once
// SHA-256 of a stream of bytes fed in pieces of any size. The system's own
// implementation does the work (libcrypto on Linux, CNG on Windows), which
// uses the processor's SHA instructions where it has them.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace corvane {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256 &&) noexcept;
    Sha256 &operator=(Sha256 &&) noexcept;
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    // Adds the next `size` bytes.
    void update(const char *data, int64_t size);
    void update(QByteArrayView bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything added since the start or the last finish; the
    // hasher then starts again from nothing.
    Sha256Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The 64 lower-case hexadecimal digits of a digest.
QString hexOf(const Sha256Digest &digest);
// The digest written as 64 hexadecimal digits (either case); nothing for any
// other text.
bool digestFromHex(QByteArrayView hex, Sha256Digest &digest);

// The error raised when the system cannot compute a digest (its library
// failed to start or ran out of memory).
QString hashFailedMessage();

// The digest of one piece of bytes.
Sha256Digest sha256Of(QByteArrayView bytes);

} // namespace corvane
