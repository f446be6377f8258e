// SHA-256 by the system's Cryptography API: Next Generation (bcrypt), which
// uses the processor's SHA instructions where it has them.
#include "platform/sha256.h"

#include "platform/error.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace corvane {

namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

// The algorithm's provider is opened once for the program's lifetime.
BCRYPT_ALG_HANDLE sha256Provider()
{
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!succeeded(::BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            handle = nullptr;
        return handle;
    }();
    if (!provider)
        throw Error(hashFailedMessage());
    return provider;
}

} // namespace

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State()
    {
        if (hash)
            ::BCryptDestroyHash(hash);
    }
    void start()
    {
        if (hash)
            ::BCryptDestroyHash(hash);
        hash = nullptr;
        if (!succeeded(::BCryptCreateHash(sha256Provider(), &hash, nullptr, 0, nullptr, 0, 0)))
            throw Error(hashFailedMessage());
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) { state_->start(); }
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256 &&) noexcept = default;
Sha256 &Sha256::operator=(Sha256 &&) noexcept = default;

void Sha256::update(const char *data, int64_t size)
{
    // The system takes at most a ULONG of bytes at a time.
    while (size > 0) {
        const ULONG piece = static_cast<ULONG>(std::min<int64_t>(size, int64_t(1) << 30));
        if (!succeeded(::BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char *>(data)), piece, 0)))
            throw Error(hashFailedMessage());
        data += piece;
        size -= piece;
    }
}

Sha256Digest Sha256::finish()
{
    Sha256Digest digest{};
    if (!succeeded(::BCryptFinishHash(state_->hash, digest.data(), ULONG(digest.size()), 0)))
        throw Error(hashFailedMessage());
    state_->start();
    return digest;
}

} // namespace corvane
