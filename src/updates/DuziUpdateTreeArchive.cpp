#include "updates/DuziUpdateTreeArchive.h"

#include "base/FileDescriptor.h"
#include "updates/DuziUpdateArchiveReading.h"
#include "updates/DuziAppVersion.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {

namespace {

// The entry's path split into plain names under the top folder; none when it leaves the top folder,
// is absolute, climbs with "..", or is too deep. An empty list is the top folder itself.
std::optional<std::vector<std::string>> namesUnderTop(const char* raw)
{
    if (!raw || !*raw || *raw == '/') return std::nullopt;
    std::string_view path = raw;
    while (path.starts_with("./")) path.remove_prefix(2);
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name == "..") return std::nullopt;
        if (!name.empty() && name != ".") {
            if (name.size() > 255) return std::nullopt;
            names.emplace_back(name);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (names.empty() || names.front() != DuziUpdateTreeArchive::topFolder || names.size() > DuziUpdateTreeArchive::maximumDepth)
        return std::nullopt;
    names.erase(names.begin());
    return names;
}

// Opens (making it when missing) each of the first `count` folders of `names` below `top`, never
// following a link; the descriptor of the last one (the caller closes it), or -1.
int openFolders(int top, const std::vector<std::string>& names, std::size_t count)
{
    int current = ::dup(top);
    for (std::size_t i = 0; i < count && current >= 0; ++i) {
        const FileDescriptor parent(current);
        if (::mkdirat(parent.get(), names[i].c_str(), 0755) != 0 && errno != EEXIST) return -1;
        current = ::openat(parent.get(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return current;
}

std::variant<DuziUnpackedTree, DuziUpdateError> unpackFrom(const UpdateArchiveReader& opened, const std::filesystem::path& staging)
{
    const DuziArchiveCalls& archive = opened.calls;
    const FileDescriptor folder(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) return refusedUpdateArchive("the staging folder could not be opened.");
    if (::mkdirat(folder.get(), DuziUpdateTreeArchive::topFolder, 0755) != 0) return refusedUpdateArchive("the staging folder is not empty.");
    const FileDescriptor top(::openat(folder.get(), DuziUpdateTreeArchive::topFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!top.isOpen()) return refusedUpdateArchive("the staging folder could not be written.");

    std::uint64_t total = 0;
    std::size_t entries = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int rc = archive.nextHeader(opened.reader, &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc != ARCHIVE_OK) return refusedUpdateArchive("it could not be read (" + opened.errorText() + ").");
        if (++entries > DuziUpdateTreeArchive::maximumEntries) return refusedUpdateArchive("it holds too many files.");
        const auto names = namesUnderTop(archive.entryPathname(entry));
        if (!names) return refusedUpdateArchive("it holds a path outside its top folder.");
        if (archive.entryHardlink(entry)) return refusedUpdateArchive("it holds a hard link.");
        const auto type = archive.entryFiletype(entry);
        if (type == AE_IFDIR) {
            if (!FileDescriptor(openFolders(top.get(), *names, names->size())).isOpen()) return refusedUpdateArchive("a folder could not be made.");
            continue;
        }
        if (type != AE_IFREG) return refusedUpdateArchive("it holds something other than plain files and folders.");
        if (names->empty()) return refusedUpdateArchive("its top folder is a file.");
        const FileDescriptor parent(openFolders(top.get(), *names, names->size() - 1));
        if (!parent.isOpen()) return refusedUpdateArchive("a folder could not be made.");
        const mode_t mode = (archive.entryPerm(entry) & 0100) ? 0755 : 0644;
        const FileDescriptor out(::openat(parent.get(), names->back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!out.isOpen()) return refusedUpdateArchive("it could not be unpacked (" + std::string(std::strerror(errno)) + ").");
        std::uint64_t written = 0;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        for (;;) {
            const int data = archive.dataBlock(opened.reader, &block, &size, &offset);
            if (data == ARCHIVE_EOF) break;
            if (data != ARCHIVE_OK) return refusedUpdateArchive("it is damaged (" + opened.errorText() + ").");
            if (offset < 0) return refusedUpdateArchive("a file in it is damaged.");
            written = std::max<std::uint64_t>(written, static_cast<std::uint64_t>(offset) + size);
            total += size;
            if (written > DuziUpdateTreeArchive::maximumBytes || total > DuziUpdateTreeArchive::maximumBytes)
                return refusedUpdateArchive("it is too large.");
            const auto* bytes = static_cast<const char*>(block);
            for (std::size_t done = 0; done < size;) {
                const ssize_t n = ::pwrite(out.get(), bytes + done, size - done, offset + static_cast<la_int64_t>(done));
                if (n <= 0) return refusedUpdateArchive("it could not be written (" + std::string(std::strerror(errno)) + ").");
                done += static_cast<std::size_t>(n);
            }
        }
        if (::ftruncate(out.get(), static_cast<off_t>(written)) != 0 || ::fsync(out.get()) != 0) return refusedUpdateArchive("it could not be written.");
    }

    const std::filesystem::path root = staging / DuziUpdateTreeArchive::topFolder;
    struct stat program{};
    if (::lstat((root / "bin/vorn").c_str(), &program) != 0 || !S_ISREG(program.st_mode) || !(program.st_mode & 0100))
        return refusedUpdateArchive("it holds no program.");
    std::ifstream in(root / buildStampPath, std::ios::binary);
    const std::string stampText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DuziBundleInfo stamped;
    stamped.path = (root / "bin/vorn").string();
    if (stampText.empty() || stampText.size() > maximumStampBytes || DuziBundleInfo::applyStamp(stamped, stampText))
        return refusedUpdateArchive("its build stamp is missing or unreadable.");
    if (stamped.installKind != DuziInstallKind::folder) return refusedUpdateArchive("it is not a folder install.");
    if (!stamped.bundleIdentifier || !stamped.version || !stamped.shortVersion)
        return refusedUpdateArchive("its build stamp lacks the identifier, version or short version.");
    return DuziUnpackedTree{root, *stamped.bundleIdentifier, *stamped.version, *stamped.shortVersion};
}

} // namespace

std::variant<DuziUnpackedTree, DuziUpdateError> DuziUpdateTreeArchive::unpackBytes(const void* data, std::size_t size,
                                                                                  const std::filesystem::path& staging,
                                                                                  const std::string& library)
{
    return readUpdateArchive<DuziUnpackedTree>(
        library, false, [&](const UpdateArchiveReader& in) { return in.calls.openMemory(in.reader, data, size); },
        [&](const UpdateArchiveReader& in) { return unpackFrom(in, staging); });
}

} // namespace vorn
