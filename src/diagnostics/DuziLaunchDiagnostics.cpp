/*
 * Collects facts about the program, the machine and the system, and joins them into one log line.
 * gather calls the readers, which draw on small system files, sysconf, uname and the environment;
 * launchLine then only formats what they found. A text reader whose source fails returns a
 * fallback such as "unknown machine", "?" or "C", so a missing source does not stop the line from
 * being written.
 */
#include "diagnostics/DuziLaunchDiagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t maximumFileRead = 64 * 1024;
constexpr std::size_t maximumFieldLength = 256;

// At most `limit` bytes of a small system file; none when it cannot be opened.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Files under /proc do not report a useful size, so the read asks for the full limit and the
    // text is then cut to the bytes that arrived.
    std::string text(limit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Printable, trimmed, bounded: these texts end up inside one log line.
std::string cleanField(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (out.size() >= maximumFieldLength)
            break;
        // Control bytes are dropped, line feeds among them, as they would split the log line. The
        // comparison is unsigned because UTF-8 bytes from 0x80 up would be negative in a signed
        // char and be dropped as well.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            continue;
        out.push_back(c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

// The value of an os-release assignment: quotes removed, backslash escapes resolved.
std::string unquote(std::string_view value)
{
    // Only a matching pair is removed. The length check keeps a lone quote from being taken as
    // both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The character after a backslash is kept as it stands, so \" gives a quote and \n
            // gives the letter n. A backslash at the very end has nothing to escape and stays.
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out.push_back(value[i]);
        }
        return out;
    }
    return std::string(value);
}

std::string kernelRelease()
{
    struct utsname names{};
    return ::uname(&names) == 0 ? std::string(names.release) : std::string();
}

} // namespace

std::string readHardwareModel(const std::filesystem::path& productNameFile)
{
    const auto text = readSmallFile(productNameFile, maximumFieldLength);
    const std::string model = text ? cleanField(*text) : std::string();
    return model.empty() ? "unknown machine" : model;
}

const std::string& hardwareModel()
{
    // The file is read on the first call only. Initialisation of a local static is thread-safe,
    // and the returned reference stays valid until the program exits.
    static const std::string model = readHardwareModel("/sys/class/dmi/id/product_name");
    return model;
}

std::string memoryFootprintText(const std::filesystem::path& statmFile)
{
    const auto text = readSmallFile(statmFile, 1024);
    if (!text)
        return "?";
    std::istringstream fields(*text);
    // The first two fields of statm are the total and the resident size, both in pages. With
    // 4096-byte pages, 25600 resident pages print as "100 MB".
    unsigned long long totalPages = 0;
    unsigned long long residentPages = 0;
    if (!(fields >> totalPages >> residentPages))
        return "?";
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return "?";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f MB",
                  double(residentPages) * double(pageSize) / 1048576.0);
    return buffer;
}

std::string operatingSystemVersion(const std::filesystem::path& osReleaseFile,
                                   const std::string& release)
{
    std::string name;
    if (const auto text = readSmallFile(osReleaseFile, maximumFileRead)) {
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.starts_with("PRETTY_NAME=")) {
                // The inner clean-up strips stray bytes and spaces around the value so that the
                // closing quote comes last and unquote finds the pair. The outer one cleans what
                // was inside the quotes or came out of an escape.
                name = cleanField(unquote(cleanField(line.substr(12))));
                break;
            }
        }
    }
    if (name.empty())
        name = "Linux";
    const std::string cleanRelease = cleanField(release);
    return cleanRelease.empty() ? name : name + " " + cleanRelease;
}

std::string operatingSystemVersion()
{
    const std::filesystem::path primary = "/etc/os-release";
    std::error_code error;
    // Passing an error code makes a failed check count as an absent file where the other form
    // would throw.
    return operatingSystemVersion(
        std::filesystem::exists(primary, error) ? primary : "/usr/lib/os-release", kernelRelease());
}

std::string localeIdentifier()
{
    // The order is the usual precedence of the locale variables: LC_ALL overrides LC_MESSAGES,
    // which overrides LANG. An empty variable counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string identifier;
        // Stops before the encoding or modifier, so "de_DE.UTF-8" gives "de_DE". A value like
        // ".UTF-8" leaves nothing, and the next variable is tried.
        for (const char* c = value; *c && *c != '.' && *c != '@' && identifier.size() < 64; ++c) {
            const char ch = *c;
            if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
                || ch == '_' || ch == '-')
                identifier.push_back(ch);
        }
        if (!identifier.empty())
            return identifier;
    }
    return "C";
}

DuziLaunchFacts DuziLaunchFacts::gather(std::string version, std::string build,
                                        std::string bundleIdentifier)
{
    DuziLaunchFacts facts;
    facts.version = std::move(version);
    facts.build = std::move(build);
    facts.bundleIdentifier = std::move(bundleIdentifier);
    std::error_code error;
    // The link names the running executable however it was started. If it cannot be read, the path
    // stays empty.
    facts.bundlePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    facts.systemVersion = operatingSystemVersion();
    // Qualified because the member of the same name hides the function inside this scope.
    facts.hardwareModel = vorn::hardwareModel();
    // sysconf reports failure as -1, so both values must be positive before they are multiplied.
    // Each is widened to 64 bits first, which keeps the product from overflowing a 32-bit long.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        facts.physicalMemoryBytes = std::uint64_t(pages) * std::uint64_t(pageSize);
    facts.processorCount = ::sysconf(_SC_NPROCESSORS_ONLN);
    facts.locale = localeIdentifier();
    facts.memory = memoryFootprintText();
    return facts;
}

std::string launchLine(const DuziLaunchFacts& facts)
{
    // The shift by 30 divides by 2^30 and rounds down, so 16,500,000,000 bytes of memory show as
    // 15 GB.
    return "LAUNCH " + facts.version + " (build " + facts.build + ", " + "release build"
        + "), bundle " + facts.bundleIdentifier + ", at " + facts.bundlePath + ", Linux "
        + facts.systemVersion + ", " + facts.hardwareModel + ", "
        + std::to_string(facts.physicalMemoryBytes >> 30) + " GB RAM, "
        + std::to_string(facts.processorCount) + " cores, locale " + facts.locale + ", memory "
        + facts.memory;
}

} // namespace vorn
