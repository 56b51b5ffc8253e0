#include "updates/DuziArchiveLibrary.h"

#include "base/LoadedLibrary.h"
#include "updates/DuziUpdateArchiveReading.h"

namespace vorn {

const DuziArchiveCalls* duziArchiveCalls(const std::string& fileName)
{
    return loadedCalls<DuziArchiveCalls>(fileName, [](const LoadedLibrary& l, DuziArchiveCalls& c) {
        return l.find(c.readNew, "archive_read_new") && l.find(c.readFree, "archive_read_free") &&
               l.find(c.supportGzip, "archive_read_support_filter_gzip") && l.find(c.supportXz, "archive_read_support_filter_xz") &&
               l.find(c.supportZstd, "archive_read_support_filter_zstd") && l.find(c.supportTar, "archive_read_support_format_tar") &&
               l.find(c.supportZip, "archive_read_support_format_zip") && l.find(c.openFilename, "archive_read_open_filename") &&
               l.find(c.openMemory, "archive_read_open_memory") && l.find(c.nextHeader, "archive_read_next_header") &&
               l.find(c.dataBlock, "archive_read_data_block") && l.find(c.errorString, "archive_error_string") &&
               l.find(c.entryPathname, "archive_entry_pathname") && l.find(c.entryFiletype, "archive_entry_filetype") &&
               l.find(c.entryHardlink, "archive_entry_hardlink") && l.find(c.entrySize, "archive_entry_size") &&
               l.find(c.entrySizeIsSet, "archive_entry_size_is_set") && l.find(c.entryPerm, "archive_entry_perm");
    });
}

} // namespace vorn
