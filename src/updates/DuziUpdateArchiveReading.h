#pragma once
// What both update unpackers (the single program and the whole folder install) share when they read
// an archive with libarchive: the refusal they report, the reader over the loaded library, and
// libarchive's message made safe.

#include "updates/DuziArchiveLibrary.h"
#include "updates/DuziUpdateError.h"

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <variant>

namespace vorn {

// libarchive's functions the unpackers call.
struct DuziArchiveCalls {
    decltype(&archive_read_new) readNew = nullptr;
    decltype(&archive_read_free) readFree = nullptr;
    decltype(&archive_read_support_filter_gzip) supportGzip = nullptr;
    decltype(&archive_read_support_filter_xz) supportXz = nullptr;
    decltype(&archive_read_support_filter_zstd) supportZstd = nullptr;
    decltype(&archive_read_support_format_tar) supportTar = nullptr;
    decltype(&archive_read_support_format_zip) supportZip = nullptr;
    decltype(&archive_read_open_filename) openFilename = nullptr;
    decltype(&archive_read_open_memory) openMemory = nullptr;
    decltype(&archive_read_next_header) nextHeader = nullptr;
    decltype(&archive_read_data_block) dataBlock = nullptr;
    decltype(&archive_error_string) errorString = nullptr;
    decltype(&archive_entry_pathname) entryPathname = nullptr;
    decltype(&archive_entry_filetype) entryFiletype = nullptr;
    decltype(&archive_entry_hardlink) entryHardlink = nullptr;
    decltype(&archive_entry_size) entrySize = nullptr;
    decltype(&archive_entry_size_is_set) entrySizeIsSet = nullptr;
    decltype(&archive_entry_perm) entryPerm = nullptr;
};

inline DuziUpdateError refusedUpdateArchive(const std::string& why)
{
    return DuziUpdateError::framework(DuziUpdateError::unpackFailed, "The update archive was refused: " + why);
}

// One archive being read: tar (and zip when asked) under gzip, xz or zstd.
class UpdateArchiveReader {
public:
    UpdateArchiveReader(const DuziArchiveCalls& calls, bool alsoZip) : calls(calls), reader(calls.readNew())
    {
        calls.supportGzip(reader);
        calls.supportXz(reader);
        calls.supportZstd(reader);
        calls.supportTar(reader);
        if (alsoZip) calls.supportZip(reader);
    }
    ~UpdateArchiveReader() { calls.readFree(reader); }
    UpdateArchiveReader(const UpdateArchiveReader&) = delete;
    UpdateArchiveReader& operator=(const UpdateArchiveReader&) = delete;

    // libarchive leaves the message empty (a null pointer) for some damaged inputs.
    std::string errorText() const
    {
        const char* message = calls.errorString(reader);
        return message ? std::string(message) : std::string("no reason given");
    }

    const DuziArchiveCalls& calls;
    struct archive* const reader;
};

// Reads an archive with the libarchive of that file name: `open` opens the reader (on a file or on bytes)
// and gives libarchive's answer, `read` reads what it holds. An archive that cannot be opened, or a
// library that cannot be loaded, gives the refusal of an unreadable archive.
template <typename Unpacked, typename Open, typename Read>
std::variant<Unpacked, DuziUpdateError> readUpdateArchive(const std::string& library, bool alsoZip, Open&& open, Read&& read)
{
    const DuziArchiveCalls* calls = duziArchiveCalls(library);
    if (!calls) return refusedUpdateArchive("it could not be opened (the archive library " + library + " could not be loaded).");
    const UpdateArchiveReader reader(*calls, alsoZip);
    if (open(reader) != ARCHIVE_OK) return refusedUpdateArchive("it could not be opened (" + reader.errorText() + ").");
    return read(reader);
}

} // namespace vorn
