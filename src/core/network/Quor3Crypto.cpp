/*
 * Provides MD5, single DES in ECB mode and the letter encoding through libcrypto, and combines
 * them into the login token and the encrypted new password. Failures come back as nullopt, never
 * as exceptions. DES comes from one DesCipher built on first use and kept until the program exits;
 * it holds either a usable cipher or the text explaining why there is none. OpenSSL's per-thread
 * error queue is emptied after each failure, so a later call never reports an earlier error.
 */
#include "core/network/Quor3Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#if OPENSSL_VERSION_MAJOR >= 3
#include <openssl/provider.h>
#endif

#include <memory>

namespace quor {

namespace {

// Appends only the first queued OpenSSL error to `what`, then empties the whole queue.
std::string OpenSslError(const char* what)
{
    std::string text = what;
    if (const unsigned long e = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(e, buffer, sizeof buffer);
        text += " (";
        text += buffer;
        text += ")";
    }
    ERR_clear_error();
    return text;
}

// The DES cipher, fetched once from a library context that holds the legacy
// provider; or why it could not be had.
struct DesCipher {
    const EVP_CIPHER* cipher = nullptr;
    std::string error;
#if OPENSSL_VERSION_MAJOR >= 3
    // The context, the provider and the fetched cipher are owned here and released by the
    // destructor in the reverse order of their creation.
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    EVP_CIPHER* fetched = nullptr;
#endif

    DesCipher()
    {
#if OPENSSL_VERSION_MAJOR >= 3
        context = OSSL_LIB_CTX_new();
        if (!context) {
            error = OpenSslError("Single DES is not available: no OpenSSL library context");
            return;
        }
        legacy = OSSL_PROVIDER_load(context, "legacy");
        if (!legacy) {
            error = OpenSslError("Single DES is not available: OpenSSL's legacy provider could not be loaded");
            return;
        }
        fetched = EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
        if (!fetched) {
            error = OpenSslError("Single DES is not available in OpenSSL's legacy provider");
            return;
        }
        // `cipher` is set only after all three steps succeed; an early return leaves it null with
        // `error` filled in.
        cipher = fetched;
#else
        cipher = EVP_des_ecb();
        if (!cipher)
            error = "Single DES is not available in this OpenSSL";
#endif
    }
    ~DesCipher()
    {
#if OPENSSL_VERSION_MAJOR >= 3
        EVP_CIPHER_free(fetched);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        OSSL_LIB_CTX_free(context);
#endif
    }
    DesCipher(const DesCipher&) = delete;
    DesCipher& operator=(const DesCipher&) = delete;
};

const DesCipher& Des()
{
    // The function-local static is built once, with thread-safe initialization under the C++
    // rules; a failure is kept and never retried.
    static const DesCipher des;
    return des;
}

} // namespace

std::optional<Md5Digest> Md5(std::string_view bytes)
{
    Md5Digest digest{};
    unsigned int length = 0;
    // A digest length other than 16 counts as a failure as well.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        ERR_clear_error();
        return std::nullopt;
    }
    return digest;
}

std::optional<std::string> DesEcbEncrypt(std::string_view key8, std::string_view data, std::string& error)
{
    // Checked before OpenSSL is touched: a 7-byte key or 12 bytes of data fail here.
    if (key8.size() != 8 || data.size() % 8 != 0) {
        error = "DES needs an 8-byte key and whole 8-byte blocks";
        return std::nullopt;
    }
    const DesCipher& des = Des();
    if (!des.cipher) {
        error = des.error;
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The eight spare bytes give EncryptFinal room; with padding off it adds nothing, so after the
    // resize a 16-byte input yields 16 bytes.
    std::string out(data.size() + 8, '\0');
    int written = 0;
    int last = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(key8.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), des.cipher, nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1) {
        error = OpenSslError("DES encryption failed");
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string LettersOf(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x3C gives "M" (A + 12), then "D" (A + 3).
        out += static_cast<char>('A' + (b & 0x0F));
        out += static_cast<char>('A' + (b >> 4));
    }
    return out;
}

std::optional<std::string> Quor3Token(std::string_view challenge, std::string_view password)
{
    std::string text(challenge);
    text += password;
    const auto digest = Md5(text);
    if (!digest)
        return std::nullopt;
    // The 16 digest bytes become 32 letters.
    return LettersOf(std::string_view(reinterpret_cast<const char*>(digest->data()), digest->size()));
}

std::optional<std::string> Quor3NewPassword(std::string_view currentPassword, std::string_view newPassword,
                                            std::string& error)
{
    const auto digest = Md5(currentPassword);
    if (!digest) {
        error = "MD5 is not available in this OpenSSL";
        return std::nullopt;
    }
    // Only the first 8 of the 16 digest bytes form the key.
    std::string key(reinterpret_cast<const char*>(digest->data()), 8);
    for (char& c : key)
        if (c == 0)
            c = 1;
    std::string plain(newPassword);
    // "abc" becomes "abc" followed by 13 carriage returns; a password of 16 bytes or more keeps
    // only its first 16 bytes and no carriage returns.
    plain.append(19, '\r');
    plain.resize(16);
    const auto encrypted = DesEcbEncrypt(key, plain, error);
    if (!encrypted)
        return std::nullopt;
    // The two DES blocks become 32 letters.
    return LettersOf(*encrypted);
}

} // namespace quor
