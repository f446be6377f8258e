// SHA-256 by OpenSSL's libcrypto, whose EVP interface picks the processor's
// SHA or vector instructions at run time.
#include "platform/sha256.h"

#include "platform/error.h"

#include <openssl/evp.h>


namespace corvane {

struct Sha256::State {
    // May be null when memory runs out; start() checks for that before the context is used.
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
    void start()
    {
        if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
            throw Error(hashFailedMessage());
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) { state_->start(); }
Sha256::~Sha256() = default;
// A moved-from hasher has a null state_, so it must be assigned to before update() or finish() is
// called again.
Sha256::Sha256(Sha256 &&) noexcept = default;
Sha256 &Sha256::operator=(Sha256 &&) noexcept = default;

void Sha256::update(const char *data, int64_t size)
{
    if (size > 0 && EVP_DigestUpdate(state_->context, data, static_cast<size_t>(size)) != 1)
        throw Error(hashFailedMessage());
}

Sha256Digest Sha256::finish()
{
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 || length != digest.size())
        throw Error(hashFailedMessage());
    // A finished context takes no more bytes until it is initialised again, which start() does on
    // the same context without a new allocation.
    state_->start();
    return digest;
}

} // namespace corvane
