#include "updates/DuziUpdateSignature.h"

#include "base/Base64.h"

#include <openssl/evp.h>

#include <memory>

namespace vorn {

DuziSignatureCheck verifyUpdateSignature(const std::string& publicKey, std::span<const std::uint8_t> bytes,
                                         const std::string& signature)
{
    const auto key = base64Decode(publicKey);
    if (!key || key->size() != 32) return DuziSignatureCheck::badKey;
    const auto sig = base64Decode(signature);
    if (!sig || sig->size() != 64) return DuziSignatureCheck::badSignature;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()), EVP_PKEY_free);
    if (!pkey) return DuziSignatureCheck::badKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return DuziSignatureCheck::invalid;
    const int verdict = EVP_DigestVerify(context.get(), sig->data(), sig->size(), bytes.data(), bytes.size());
    return verdict == 1 ? DuziSignatureCheck::valid : DuziSignatureCheck::invalid;
}

} // namespace vorn
