/*
 * Wraps libcrypto's cipher, digest and random functions over a private library context that loads
 * the legacy and default providers. The context, each fetched cipher and each digest are built on
 * first use in function-local statics and kept for the life of the process. A failed fetch leaves
 * a null pointer that later calls report as false. The public cipher and digest functions go
 * through runCipher or runDigest, which return false on any libcrypto error instead of a partial
 * result.
 */
#include "crypto/OpenSslPrimitives.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace mv::crypto::openssl {
namespace {

class LibraryContext {
public:
    // A null context loads no providers, so hasLegacy then reports false.
    LibraryContext() : context_(OSSL_LIB_CTX_new()) {
        if (context_ == nullptr) {
            return;
        }
        legacy_ = OSSL_PROVIDER_load(context_, "legacy");
        default_ = OSSL_PROVIDER_load(context_, "default");
    }
    // Providers are unloaded before the context that holds them is freed.
    ~LibraryContext() {
        if (legacy_ != nullptr) {
            OSSL_PROVIDER_unload(legacy_);
        }
        if (default_ != nullptr) {
            OSSL_PROVIDER_unload(default_);
        }
        OSSL_LIB_CTX_free(context_);
    }
    LibraryContext(const LibraryContext&) = delete;
    LibraryContext& operator=(const LibraryContext&) = delete;

    OSSL_LIB_CTX* get() const { return context_; }
    bool hasLegacy() const { return legacy_ != nullptr && default_ != nullptr; }

private:
    OSSL_LIB_CTX* context_;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
};

// Built once on first use and never changed afterwards: a constant of the process, like the
// cipher tables it serves, not state anybody mutates.
const LibraryContext& libraryContext() {
    // As a function-local static, this is built once even under concurrent first calls and is
    // destroyed at process exit.
    static const LibraryContext context;
    return context;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct MdDeleter {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherDeleter>;
using CipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Fetched once: fetching is a provider lookup, far costlier than the cipher work on a record.
EVP_CIPHER* fetchedCipher(const char* name) {
    return EVP_CIPHER_fetch(libraryContext().get(), name, nullptr);
}

const EVP_CIPHER* cipherFor(EcbCipher cipher) {
    // Each cipher is fetched on the first call and is not retried, so a failed fetch stays null
    // for the rest of the process.
    static const CipherPtr des(fetchedCipher("DES-ECB"));
    static const CipherPtr blowfish(fetchedCipher("BF-ECB"));
    static const CipherPtr aes(fetchedCipher("AES-128-ECB"));
    switch (cipher) {
    case EcbCipher::Des:
        return des.get();
    case EcbCipher::Blowfish:
        return blowfish.get();
    case EcbCipher::Aes128:
        return aes.get();
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

const EVP_CIPHER* rc4Cipher() {
    static const CipherPtr rc4(fetchedCipher("RC4"));
    return rc4.get();
}

// Runs one cipher over the buffer in place; variable-length keys set their length first.
bool runCipher(const EVP_CIPHER* cipher, std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
               bool encipher, bool variableKeyLength) {
    // Empty input is refused, so a zero-length buffer returns false rather than succeeding with
    // nothing done.
    if (cipher == nullptr || key.empty() || buffer.empty()) {
        return false;
    }
    CipherContextPtr context(EVP_CIPHER_CTX_new());
    // The first init sets the cipher and direction without a key, so the key length can still
    // change; the later init passes -1 to keep the direction.
    if (!context || EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, encipher ? 1 : 0, nullptr) != 1) {
        return false;
    }
    // applyEcb sets this for Blowfish and applyRc4 for RC4, so a 16-byte key is installed as 16
    // bytes rather than the cipher's default length.
    if (variableKeyLength && EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(key.size())) != 1) {
        return false;
    }
    // With padding off, output length equals input length, which the written check below relies
    // on.
    if (EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherInit_ex2(context.get(), nullptr, key.data(), nullptr, -1, nullptr) != 1) {
        return false;
    }
    // libcrypto takes int lengths; payloads are far below that, but split anyway so no cast can wrap.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    // One context spans all chunks, so RC4's keystream continues across them. Because 1 << 30 is a
    // multiple of the 8- and 16-byte block sizes, chunk edges fall on block edges.
    for (std::size_t offset = 0; offset < buffer.size(); offset += kChunk) {
        const std::size_t length = std::min(kChunk, buffer.size() - offset);
        int written = 0;
        // Any shortfall between bytes written and bytes given counts as failure.
        if (EVP_CipherUpdate(context.get(), buffer.data() + offset, &written, buffer.data() + offset,
                             static_cast<int>(length)) != 1 ||
            static_cast<std::size_t>(written) != length) {
            return false;
        }
    }
    return true;
}

using MdPtr = std::unique_ptr<EVP_MD, MdDeleter>;

bool runDigest(const EVP_MD* md, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    // The output span must be exactly the digest's size; a mismatch returns false before any
    // hashing.
    if (md == nullptr || static_cast<std::size_t>(EVP_MD_get_size(md)) != output.size()) {
        return false;
    }
    unsigned int written = 0;
    return EVP_Digest(input.data(), input.size(), output.data(), &written, md, nullptr) == 1 &&
           written == output.size();
}

} // namespace

bool legacyProviderAvailable() {
    // Checks the provider pair plus DES, Blowfish and RC4; AES is not part of this test.
    return libraryContext().hasLegacy() && rc4Cipher() != nullptr && cipherFor(EcbCipher::Des) != nullptr &&
           cipherFor(EcbCipher::Blowfish) != nullptr;
}

bool applyEcb(EcbCipher cipher, std::span<std::uint8_t> blocks, std::span<const std::uint8_t> key,
              Direction direction) {
    return runCipher(cipherFor(cipher), blocks, key, direction == Direction::Encipher, cipher == EcbCipher::Blowfish);
}

bool applyRc4(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key) {
    // RC4 XORs the same keystream both ways, so enciphering serves for deciphering too.
    return runCipher(rc4Cipher(), buffer, key, true, true);
}

bool md5(std::span<const std::uint8_t> input, std::span<std::uint8_t, kMd5Size> output) {
    static const MdPtr md(EVP_MD_fetch(libraryContext().get(), "MD5", nullptr));
    return runDigest(md.get(), input, output);
}

bool sha1(std::span<const std::uint8_t> input, std::span<std::uint8_t, kSha1Size> output) {
    static const MdPtr md(EVP_MD_fetch(libraryContext().get(), "SHA1", nullptr));
    return runDigest(md.get(), input, output);
}

bool sha256(std::span<const std::uint8_t> input, std::span<std::uint8_t, kSha256Size> output) {
    static const MdPtr md(EVP_MD_fetch(libraryContext().get(), "SHA256", nullptr));
    return runDigest(md.get(), input, output);
}

bool randomBytes(std::span<std::uint8_t> output) {
    // Draws from the private context's generator; any failure returns false.
    return RAND_bytes_ex(libraryContext().get(), output.data(), output.size(), 0) == 1;
}

} // namespace mv::crypto::openssl
