#include "updates/DuziUpdateArchive.h"

#include "base/FileDescriptor.h"
#include "updates/DuziUpdateArchiveReading.h"
#include "base/Json.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace vorn {

namespace {

// The entry's name without a leading "./"; none when it is not a plain top-level name.
std::optional<std::string> plainName(const char* raw)
{
    if (!raw) return std::nullopt;
    std::string name = raw;
    while (name.starts_with("./")) name.erase(0, 2);
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    if (name.size() > 255 || name.find('\0') != std::string::npos) return std::nullopt;
    return name;
}

bool isDotDirectory(const char* raw)
{
    if (!raw) return false;
    const std::string name = raw;
    return name == "." || name == "./";
}

std::variant<DuziUnpackedUpdate, DuziUpdateError> unpackFrom(const UpdateArchiveReader& opened, const std::filesystem::path& staging)
{
    const DuziArchiveCalls& archive = opened.calls;
    // Entries are written by name inside the staging folder only: a name is a plain top-level name
    // (checked below), opened relative to the folder, never following a link, never over a file.
    const FileDescriptor folder(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) return refusedUpdateArchive("the staging folder could not be opened.");

    std::optional<std::filesystem::path> programFile;
    std::optional<std::filesystem::path> infoFile;
    std::uint64_t total = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int rc = archive.nextHeader(opened.reader, &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc != ARCHIVE_OK) return refusedUpdateArchive("it could not be read (" + opened.errorText() + ").");
        const char* raw = archive.entryPathname(entry);
        if (archive.entryFiletype(entry) == AE_IFDIR && isDotDirectory(raw)) continue;
        if (archive.entryHardlink(entry)) return refusedUpdateArchive("it holds a hard link.");
        if (archive.entryFiletype(entry) != AE_IFREG) return refusedUpdateArchive("it holds something other than plain files.");
        const std::optional<std::string> name = plainName(raw);
        if (!name) return refusedUpdateArchive("it holds a file outside its top folder.");
        const bool isProgram = name->size() > 9 && name->ends_with(".AppImage");
        const bool isInfo = *name == DuziUpdateArchive::infoName;
        if (!isProgram && !isInfo) return refusedUpdateArchive("it holds an unexpected file, " + *name + ".");
        if ((isProgram && programFile) || (isInfo && infoFile)) return refusedUpdateArchive("it holds " + *name + " twice.");
        const std::uint64_t cap = isProgram ? DuziUpdateArchive::maximumProgramBytes : DuziUpdateArchive::maximumInfoBytes;
        if (archive.entrySizeIsSet(entry) && static_cast<std::uint64_t>(archive.entrySize(entry)) > cap)
            return refusedUpdateArchive(*name + " is too large.");

        const std::filesystem::path target = staging / *name;
        const FileDescriptor out(::openat(folder.get(), name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          isProgram ? 0755 : 0644));
        if (!out.isOpen()) return refusedUpdateArchive("it could not be unpacked (" + std::string(std::strerror(errno)) + ").");
        std::uint64_t written = 0;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int data = archive.dataBlock(opened.reader, &block, &size, &offset);
            if (data == ARCHIVE_EOF) break;
            if (data != ARCHIVE_OK) return refusedUpdateArchive("it is damaged (" + opened.errorText() + ").");
            if (offset < 0) return refusedUpdateArchive(*name + " is damaged.");
            written = std::max<std::uint64_t>(written, static_cast<std::uint64_t>(offset) + size);
            total += size;
            if (written > cap || total > DuziUpdateArchive::maximumProgramBytes + DuziUpdateArchive::maximumInfoBytes)
                return refusedUpdateArchive(*name + " is too large.");
            const auto* bytes = static_cast<const char*>(block);
            for (std::size_t done = 0; done < size;) {
                const ssize_t n = ::pwrite(out.get(), bytes + done, size - done, offset + static_cast<la_int64_t>(done));
                if (n <= 0) return refusedUpdateArchive("it could not be written (" + std::string(std::strerror(errno)) + ").");
                done += static_cast<std::size_t>(n);
            }
        }
        // Sparse tails: the file is as long as its last block says.
        if (::ftruncate(out.get(), static_cast<off_t>(written)) != 0) return refusedUpdateArchive("it could not be written.");
        (isProgram ? programFile : infoFile) = target;
    }
    if (!programFile) return refusedUpdateArchive("it holds no program file.");
    if (!infoFile) return refusedUpdateArchive("it holds no info file.");

    std::ifstream in(*infoFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const Json info = Json::parse(text.str(), nullptr, false);
    if (!info.is_object()) return refusedUpdateArchive("its info file is not a JSON object.");
    const auto field = [&](const char* key) -> std::optional<std::string> {
        if (!info.contains(key) || !info[key].is_string()) return std::nullopt;
        return info[key].get<std::string>();
    };
    const auto identifier = field("identifier"), version = field("version"), shortVersion = field("shortVersion");
    if (!identifier || !version || !shortVersion) return refusedUpdateArchive("its info file lacks the identifier, version or short version.");
    return DuziUnpackedUpdate{*programFile, *identifier, *version, *shortVersion};
}

} // namespace

std::variant<DuziUnpackedUpdate, DuziUpdateError> DuziUpdateArchive::unpack(const std::filesystem::path& archive,
                                                                            const std::filesystem::path& staging,
                                                                            const std::string& library)
{
    return readUpdateArchive<DuziUnpackedUpdate>(
        library, true, [&](const UpdateArchiveReader& in) { return in.calls.openFilename(in.reader, archive.c_str(), 1 << 16); },
        [&](const UpdateArchiveReader& in) { return unpackFrom(in, staging); });
}

std::variant<DuziUnpackedUpdate, DuziUpdateError> DuziUpdateArchive::unpackBytes(const void* data, std::size_t size,
                                                                                 const std::filesystem::path& staging,
                                                                                 const std::string& library)
{
    return readUpdateArchive<DuziUnpackedUpdate>(
        library, true, [&](const UpdateArchiveReader& in) { return in.calls.openMemory(in.reader, data, size); },
        [&](const UpdateArchiveReader& in) { return unpackFrom(in, staging); });
}

} // namespace vorn
