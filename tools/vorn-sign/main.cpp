// vorn-sign: the maker's side of update signatures.
//   vorn-sign generate-key PRIVATE-KEY-FILE   writes a new Ed25519 private key (PEM, mode 0600) and
//                                             prints its public key, Base64 of 32 bytes, for the
//                                             build setting VORN_UPDATE_PUBLIC_KEY
//   vorn-sign public-key PRIVATE-KEY-FILE     prints the public key again
//   vorn-sign sign PRIVATE-KEY-FILE ARCHIVE   prints the archive's signature, Base64 of 64 bytes, for
//                                             the feed's signature attribute
#include "base/Base64.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bad arguments exit with 2, while failures of the work itself exit with 1, so a calling script
// can tell them apart.
int usage()
{
    std::fprintf(stderr, "usage: vorn-sign generate-key KEY | public-key KEY | sign KEY ARCHIVE\n");
    return 2;
}

// Returns a key the caller must free, or null when the file can't be opened, isn't a readable PEM
// private key, or holds another key type. With no passphrase callback given, OpenSSL's default one
// asks for the passphrase if the PEM is encrypted.
EVP_PKEY* readKey(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    // The PEM reader accepts other kinds of private key too, such as RSA, so the type is checked
    // here before any command uses the key.
    if (key && EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

bool printPublicKey(EVP_PKEY* key)
{
    unsigned char raw[32];
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1 || length != 32) return false;
    std::printf("%s\n", vorn::base64Encode(std::string_view(reinterpret_cast<const char*>(raw), length)).c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "generate-key" && argc == 3) {
        EVP_PKEY* key = nullptr;
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        // The && chain stops at the first failure, so a null context is never initialised; freeing
        // a null context below is harmless.
        const bool made = context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1;
        EVP_PKEY_CTX_free(context);
        if (!made) return std::fprintf(stderr, "vorn-sign: no key could be made\n"), 1;
        // Never over an existing key: losing it would strand every installed build.
        const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_EXCL, 0600);
        std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!file) return std::fprintf(stderr, "vorn-sign: %s could not be created (it may exist already)\n", argv[2]), 1;
        // The null cipher leaves the PEM unencrypted, so the 0600 mode is what keeps other users
        // from reading it.
        const bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        // fclose comes first so that it runs even after a failed write. It also flushes the
        // buffer, so a full disk may only show up here.
        if (std::fclose(file) != 0 || !written) return std::fprintf(stderr, "vorn-sign: %s could not be written\n", argv[2]), 1;
        const bool printed = printPublicKey(key);
        EVP_PKEY_free(key);
        return printed ? 0 : 1;
    }
    EVP_PKEY* key = readKey(argv[2]);
    if (!key) return std::fprintf(stderr, "vorn-sign: %s is not an Ed25519 private key\n", argv[2]), 1;
    if (command == "public-key" && argc == 3) {
        const bool printed = printPublicKey(key);
        EVP_PKEY_free(key);
        return printed ? 0 : 1;
    }
    if (command == "sign" && argc == 4) {
        std::ifstream in(argv[3], std::ios::binary);
        if (!in) return std::fprintf(stderr, "vorn-sign: %s could not be read\n", argv[3]), 1;
        // The extra parentheses keep this from being parsed as a function declaration. The whole
        // archive is held in memory because the one-shot signing call below takes the message in
        // one piece.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // The digest argument is null because Ed25519 does its own hashing and OpenSSL rejects a
        // separate digest for it.
        const bool signedOk = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1
            && EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
        EVP_MD_CTX_free(context);
        EVP_PKEY_free(key);
        if (!signedOk) return std::fprintf(stderr, "vorn-sign: the archive could not be signed\n"), 1;
        std::printf("%s\n", vorn::base64Encode(std::string_view(reinterpret_cast<const char*>(signature), length)).c_str());
        return 0;
    }
    // Reached by an unknown command or a wrong argument count, but only after the key has loaded;
    // an unreadable key is reported first, with exit code 1.
    EVP_PKEY_free(key);
    return usage();
}
