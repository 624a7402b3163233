/*
 * Seals a byte string under a password and opens it again, using OpenSSL. Encrypt lays out header,
 * ciphertext and tag in one buffer, deriving the key from the password and a new salt. Decrypt
 * checks the sizes and the iteration count first, derives the same key from the salt and count in
 * the header, and returns text only after the tag has matched. The sizes and the order of the
 * fields are shared by both functions and fixed by files already written. The derived key lives in
 * a guard that wipes it on every way out.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace save::crypto {

namespace {

// Rewritten at every save, so the cost must stay a few milliseconds; the iteration count is stored
// in each file and may rise later without breaking old files.
constexpr std::uint32_t kIterations = 10000;
// A damaged count must not make a read run for minutes.
constexpr std::uint32_t kMaxIterations = 2000000;
constexpr std::size_t kSaltLen = 16, kIvLen = 12, kTagLen = 16, kKeyLen = 32;
// 8 + 4 + 16 + 12 = 40, the offset of the ciphertext. An empty text therefore seals to 56 bytes,
// the shortest input Decrypt accepts.
constexpr std::size_t kHeaderLen = kMagic.size() + 4 + kSaltLen + kIvLen;

using Key = std::array<unsigned char, kKeyLen>;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Wipes the derived key however the function leaves.
struct KeyGuard {
    Key key{};
    ~KeyGuard() { OPENSSL_cleanse(key.data(), key.size()); }
};

// The same password, salt and count give the same key, which is why salt and count travel in the
// file. Changing the hash or the key length would make existing files unreadable.
bool DeriveKey(const std::string& password, const unsigned char* salt, std::uint32_t iterations, Key& key) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(kSaltLen),
                             static_cast<int>(iterations), EVP_sha256(), static_cast<int>(key.size()),
                             key.data()) == 1;
}

const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* U(char* p) { return reinterpret_cast<unsigned char*>(p); }

}  // namespace

// substr shortens to what is there, so short or empty input gives false. A match says nothing
// about the rest of the file.
bool LooksEncrypted(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::optional<std::string> Encrypt(std::string_view plain, const std::string& password, std::string* error) {
    // OpenSSL takes lengths as int. Leaving room for header and tag keeps the sealed size within
    // INT_MAX, the limit Decrypt applies.
    if (plain.size() > static_cast<std::size_t>(INT_MAX) - kHeaderLen - kTagLen) {
        *error = "value too large to encrypt";
        return std::nullopt;
    }
    // Sized once for everything: salt, iv and body point into this string, so it must not be
    // resized afterwards.
    std::string out(kHeaderLen + plain.size() + kTagLen, '\0');
    std::size_t at = 0;
    out.replace(at, kMagic.size(), kMagic);
    at += kMagic.size();
    // Lowest byte first: 10000 is 0x2710 and is stored as 10 27 00 00.
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<char>((kIterations >> (8 * i)) & 0xff);
    unsigned char* salt = U(&out[at]);
    unsigned char* iv = U(&out[at + kSaltLen]);
    // GCM must not meet the same key and IV twice, so both are drawn anew for each call.
    if (RAND_bytes(salt, kSaltLen) != 1 || RAND_bytes(iv, kIvLen) != 1) {
        *error = "no random bytes for salt and IV";
        return std::nullopt;
    }
    KeyGuard k;
    if (!DeriveKey(password, salt, kIterations, k.key)) {
        *error = "key derivation failed";
        return std::nullopt;
    }
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    unsigned char* body = U(&out[kHeaderLen]);
    // Magic and count, 12 bytes, are authenticated but not encrypted. Salt and IV need no such
    // cover, as changing either makes the tag check fail.
    const int aadLen = static_cast<int>(kMagic.size() + 4);
    // The order matters: the cipher comes first, then the IV length, then key and IV, and the
    // authenticated header before the text. A null output marks the header as authenticated data.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), iv) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, U(out.data()), aadLen) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &len, U(plain.data()), static_cast<int>(plain.size())) == 1;
    int tail = 0;
    // GCM neither pads nor lengthens the text, so the tag goes right after plain.size() bytes. It
    // can be fetched only once Final has run.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + len, &tail) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, body + plain.size()) == 1;
    if (!ok) {
        *error = "encryption failed";
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Decrypt(std::string_view sealed, const std::string& password, std::string* error) {
    if (!LooksEncrypted(sealed)) {
        *error = "not an encrypted save file";
        return std::nullopt;
    }
    // Also keeps the subtraction for bodyLen from wrapping around.
    if (sealed.size() < kHeaderLen + kTagLen || sealed.size() > static_cast<std::size_t>(INT_MAX)) {
        *error = "encrypted file cut short";
        return std::nullopt;
    }
    std::uint32_t iterations = 0;
    // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended.
    for (int i = 0; i < 4; ++i)
        iterations |= static_cast<std::uint32_t>(static_cast<unsigned char>(sealed[kMagic.size() + i])) << (8 * i);
    // The count is needed to derive the key, so it is used before the tag can vouch for it and has
    // to be bounded here.
    if (iterations == 0 || iterations > kMaxIterations) {
        *error = "damaged header";
        return std::nullopt;
    }
    const unsigned char* salt = U(sealed.data() + kMagic.size() + 4);
    const unsigned char* iv = salt + kSaltLen;
    const unsigned char* body = U(sealed.data() + kHeaderLen);
    // A file of 66 bytes holds 66 - 40 - 16 = 10 bytes of ciphertext.
    const std::size_t bodyLen = sealed.size() - kHeaderLen - kTagLen;
    std::array<unsigned char, kTagLen> tag{};
    std::copy_n(body + bodyLen, kTagLen, tag.begin());

    KeyGuard k;
    if (!DeriveKey(password, salt, iterations, k.key)) {
        *error = "key derivation failed";
        return std::nullopt;
    }
    std::string plain(bodyLen, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    const int aadLen = static_cast<int>(kMagic.size() + 4);
    // DecryptUpdate writes text before anything is verified. Final compares the tag, which must be
    // set before it, and its result decides whether the text may be used.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k.key.data(), iv) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, U(sealed.data()), aadLen) == 1 &&
              EVP_DecryptUpdate(ctx.get(), U(plain.data()), &len, body, static_cast<int>(bodyLen)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), U(plain.data()) + len, &tail) == 1;
    if (!ok) {
        // Unverified text is wiped and not returned. A wrong password and altered bytes both show
        // up as a tag mismatch, so the message cannot tell them apart.
        OPENSSL_cleanse(plain.data(), plain.size());
        *error = "wrong password or damaged file";
        return std::nullopt;
    }
    return plain;
}

}  // namespace save::crypto
