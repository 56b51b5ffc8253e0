#pragma once
// Keys, signatures and archives made by the update tests themselves.

#include "base/Base64.h"

#include <cstring>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

class TestSigningKey {
public:
    TestSigningKey()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key_);
        EVP_PKEY_CTX_free(context);
    }
    ~TestSigningKey() { EVP_PKEY_free(key_); }
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    std::string publicKey() const
    {
        unsigned char raw[32];
        size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &length);
        return base64Encode(std::string_view(reinterpret_cast<const char*>(raw), length));
    }
    std::string sign(const std::string& bytes) const
    {
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EVP_MD_CTX_free(context);
        return base64Encode(std::string_view(reinterpret_cast<const char*>(signature), length));
    }

private:
    EVP_PKEY* key_ = nullptr;
};

struct ArchiveEntry {
    enum class Type { file, symlink, hardlink, fifo, directory };
    ArchiveEntry(std::string entryName, std::string data, Type entryType = Type::file, std::string link = {})
        : name(std::move(entryName)), contents(std::move(data)), type(entryType), linkTarget(std::move(link))
    {
    }
    std::string name;
    std::string contents;
    Type type;
    std::string linkTarget;
};

// A .tar.gz holding the given entries.
inline std::string makeTarGz(const std::vector<ArchiveEntry>& entries)
{
    std::vector<char> buffer(1 << 20);
    std::string out;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    archive_write_open(
        writer, &out, nullptr,
        [](archive*, void* user, const void* data, size_t size) -> la_ssize_t {
            static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
            return static_cast<la_ssize_t>(size);
        },
        nullptr);
    for (const ArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_perm(entry, 0755);
        switch (e.type) {
        case ArchiveEntry::Type::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.contents.size()));
            break;
        case ArchiveEntry::Type::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.linkTarget.c_str());
            break;
        case ArchiveEntry::Type::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.linkTarget.c_str());
            break;
        case ArchiveEntry::Type::fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        case ArchiveEntry::Type::directory: archive_entry_set_filetype(entry, AE_IFDIR); break;
        }
        archive_write_header(writer, entry);
        if (e.type == ArchiveEntry::Type::file && !e.contents.empty()) archive_write_data(writer, e.contents.data(), e.contents.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

inline std::string infoJson(const std::string& identifier, const std::string& build, const std::string& shortVersion)
{
    return R"({"identifier": ")" + identifier + R"(", "version": ")" + build + R"(", "shortVersion": ")" + shortVersion + R"("})";
}

} // namespace vorn::test
