/*
 * Decides whether opening a slot's target calls for a question first, and words that question.
 * openTarget trims the stored text and resolves it, to a path for apps and files or to a URL for
 * links. openConcern judges the result: desktop entries by folder, other files by name, type and
 * permission bits through fileConcern, links by scheme. A concern goes on to openConfirmation,
 * while openApprovalKey works from the target itself. No state is kept between calls, but path
 * answers depend on the file system at that moment.
 */
#include "actions/DuziOpenConcern.h"

#include "actions/DuziVisibleText.h"
#include "model/DuziApprovalHash.h"
#include "model/DuziText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>

namespace vorn::DuziActionEngine {

namespace fs = std::filesystem;

// Links with these schemes raise no concern. The lookup uses a lower-cased scheme, so entries must
// be lower case.
const std::set<std::string, std::less<>> safeLinkSchemes{"http", "https", "mailto", "tel"};

// The system's list, and the Linux forms of the same things: desktop entries, AppImages, installer
// packages, self-extracting programs and the Windows programs Wine runs.
const std::set<std::string, std::less<>> programExtensions{
    "command", "tool",    "sh",       "zsh",    "bash",   "csh",    "ksh",     "fish",     "py",
    "rb",      "pl",      "php",      "js",     "scpt",   "scptd",  "applescript", "workflow", "action",
    "app",     "pkg",     "mpkg",     "dmg",    "jar",    "terminal", "osax",  "prefpane", "saver",
    "plugin",  "xpc",     "kext",     "dylib",  "bundle", "shortcut", "webloc", "inetloc", "fileloc",
    "url",     "desktop", "appimage", "run",    "deb",    "rpm",    "flatpakref", "snap",  "so",
    // Windows programs, which a Wine handler runs: not every MIME database names them all.
    "exe",     "msi",     "bat",      "cmd",    "com"};

// Compared exactly as written, without lower-casing the type that is looked up.
const std::set<std::string, std::less<>> programMimeTypes{
    "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
    "application/x-shellscript", "application/x-csh", "application/x-perl", "text/x-python", "text/x-python3",
    "application/x-ruby", "application/x-php", "application/x-desktop", "application/x-deb",
    "application/vnd.debian.binary-package", "application/x-rpm", "application/vnd.flatpak",
    "application/vnd.flatpak.ref", "application/vnd.flatpak.repo", "application/vnd.appimage",
    "application/x-iso9660-appimage", "application/vnd.snap", "application/x-java-archive",
    "application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi", "application/x-ms-shortcut",
    "application/x-bat", "application/x-msdos-program", "application/x-executable-script"};

bool isProgramType(const std::vector<std::string>& typeAndAncestors)
{
    // One match anywhere in the list is enough, so a type unknown here still counts when it
    // inherits from a listed one. The prefix test covers the whole "text/x-script." family.
    return std::any_of(typeAndAncestors.begin(), typeAndAncestors.end(), [](const std::string& type) {
        return programMimeTypes.contains(type) || type.starts_with("text/x-script.");
    });
}

namespace {

std::string lowered(std::string_view text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The extension of the last path component, lower-cased; empty when it has none.
std::string extensionOf(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".profile" has none, and neither has
    // "name.". "a.tar.GZ" gives "gz".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
    return lowered(name.substr(dot + 1));
}

bool isAppEntry(std::string_view path)
{
    const std::string extension = extensionOf(path);
    return extension == "desktop" || extension == "app";
}

bool isUrlCharacter(unsigned char c)
{
    // Rejects control characters, the space and DEL. Bytes from 0x80 up pass, so UTF-8 text in a
    // link is accepted.
    if (c <= 0x20 || c == 0x7F) return false;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

} // namespace

std::vector<std::string> trustedAppFolders(std::string_view home)
{
    const std::string h(home);
    return {"/usr/share/applications",
            "/usr/local/share/applications",
            "/var/lib/flatpak/exports/share/applications",
            "/var/lib/snapd/desktop/applications",
            h + "/.local/share/applications",
            h + "/.local/share/flatpak/exports/share/applications"};
}

std::string resolvedPath(std::string_view path)
{
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::path(std::string(path));
    // weakly_canonical may leave a path relative when its first component does not exist, so the
    // current folder is put in front beforehand. If that folder cannot be read, the path stays
    // relative.
    if (absolute.is_relative()) {
        const fs::path here = fs::current_path(error);
        absolute = error ? absolute : here / absolute;
    }
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    // When links cannot be followed, the absolute path is still cleaned up, purely as text.
    fs::path result = (error ? absolute : resolved).lexically_normal();
    // lexically_normal keeps a trailing slash, so it is removed here: without links, "/a/./b/"
    // becomes "/a/b". The size check keeps "/" intact.
    std::string text = result.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<std::string> urlScheme(std::string_view url)
{
    // The text before the first colon must start with a letter and go on with letters, digits,
    // "+", "-" or "." only. "MailTo:x" gives "mailto", while "a/b:c" gives none because of the
    // slash.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return lowered(url.substr(0, colon));
}

std::optional<std::string> linkURL(std::string_view target)
{
    const std::string_view text = duzi_text::trimmed(target, true);
    if (text.empty()) return std::nullopt;
    // One disallowed character rejects the whole text; nothing is percent-encoded, so a space
    // inside a link means no URL.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isUrlCharacter(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // The extra 1 is the colon. "tel:5" has length 5, more than 3 + 1, and is returned with its
    // case unchanged; "tel:" has length 4 and falls through to the next line.
    if (const auto scheme = urlScheme(text); scheme && text.size() > scheme->size() + 1) return std::string(text);
    if (urlScheme(text)) return std::nullopt; // a scheme and nothing after it
    // No scheme: a bare host, with or without a path, opens as a secure web address.
    if (text.front() == '/' || text.front() == '.' || text.front() == '-') return std::nullopt;
    return "https://" + std::string(text);
}

DuziOpenTarget openTarget(const DuziAction& slot)
{
    DuziOpenTarget target;
    target.kind = slot.kind;
    target.trimmed = std::string(duzi_text::trimmed(slot.target, true));
    switch (slot.kind) {
    case DuziActionKind::app:
    case DuziActionKind::file:
        target.resolved = resolvedPath(target.trimmed);
        break;
    case DuziActionKind::link:
        // An empty string stands for a link that is no URL. openConcern finds no scheme in it and
        // raises no concern.
        target.resolved = linkURL(target.trimmed).value_or(std::string());
        break;
    default:
        break;
    }
    return target;
}

std::optional<DuziOpenConcern> fileConcern(const std::string& trimmedTarget, const std::string& resolved,
                                           const DuziFileTypes& types)
{
    if (trimmedTarget.empty()) return std::nullopt;
    const DuziOpenConcern program{DuziOpenConcern::Kind::program, resolved};
    // Both names count because a link can hide either one: "notes.txt" pointing to "run.sh" is
    // caught by the resolved name, "run.sh" pointing to "notes" by the written one. This happens
    // before the file is looked at, so the name alone is enough, even for a missing file.
    for (const std::string& extension : {extensionOf(trimmedTarget), extensionOf(resolved)})
        if (!extension.empty() && programExtensions.contains(extension)) return program;
    // The shared MIME database knows more kinds than the list above (a ".exe", ".msi" or ".bat" that
    // Wine would run, an ".AppImage" in any case), judged for the name as written and as resolved.
    if (types)
        for (const std::string& path : {trimmedTarget, resolved})
            if (!extensionOf(path).empty() && isProgramType(types(path))) return program;

    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0) return std::nullopt;
    // Must come before the permission test, since folders normally carry execute bits and would be
    // reported as programs.
    if (S_ISDIR(info.st_mode)) return std::nullopt; // a folder opens in the file manager, never runs
    // access answers for the current user, while the mode bits also catch a file that only others
    // may execute. With mode 0654 the owner has no execute right, but the group bit is set, so it
    // is a program.
    if (access(resolved.c_str(), X_OK) == 0 || (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return program;
    return std::nullopt;
}

std::optional<DuziOpenConcern> openConcern(const DuziOpenTarget& target, const std::vector<std::string>& trustedFolders,
                                           const DuziFileTypes& types)
{
    switch (target.kind) {
    case DuziActionKind::app: {
        if (target.trimmed.empty()) return std::nullopt;
        // One of the two names ending in ".desktop" or ".app" is enough to go on to the folder
        // check. Other targets are judged like plain files.
        if (!isAppEntry(target.resolved) && !isAppEntry(target.trimmed))
            return fileConcern(target.trimmed, target.resolved, types);
        for (const std::string& folder : trustedFolders) {
            // The target had its symbolic links followed, so each folder must be resolved the same
            // way or the prefixes would not match, for instance when the home folder is itself a
            // link.
            const std::string resolvedFolder = resolvedPath(folder);
            // An empty folder would give the prefix "/", which matches every absolute path.
            if (resolvedFolder.empty()) continue;
            // The closing slash keeps "/usr/share/applications-old/x.desktop" from matching
            // "/usr/share/applications". The root already ends in one, and "//" would match
            // nothing.
            const std::string prefix = resolvedFolder == "/" ? "/" : resolvedFolder + "/";
            if (target.resolved.starts_with(prefix)) return std::nullopt;
        }
        return DuziOpenConcern{DuziOpenConcern::Kind::app, target.resolved};
    }
    case DuziActionKind::file:
        return fileConcern(target.trimmed, target.resolved, types);
    case DuziActionKind::link: {
        if (target.trimmed.empty()) return std::nullopt;
        // Judged on the URL that would open, so a bare host judged as the https address it becomes.
        const auto scheme = urlScheme(target.resolved);
        if (!scheme || safeLinkSchemes.contains(*scheme)) return std::nullopt;
        return DuziOpenConcern{DuziOpenConcern::Kind::link, *scheme};
    }
    default:
        return std::nullopt;
    }
}

std::string openApprovalKey(const DuziOpenTarget& target)
{
    // The kind is part of the digest, so an approval given for a text as a file does not carry
    // over to the same text as an app.
    return approvalHash({"vorn.open.v1", duziCaseName(target.kind), target.trimmed});
}

DuziConfirmationText openConfirmation(const DuziOpenConcern& concern)
{
    // The payload is a bare scheme for links, which is why the link message adds the colon itself,
    // and a resolved path for the other kinds.
    const std::string shown = visibleText(concern.payload);
    switch (concern.kind) {
    case DuziOpenConcern::Kind::link:
        return {"Open this link?",
                "This button opens a \u201c" + shown
                    + ":\u201d link, which hands control to another app or a file on your computer. It has not "
                      "been confirmed on this computer.\n\nOpen it only if you know what it does.",
                {}};
    case DuziOpenConcern::Kind::program:
        return {"Open this program?",
                "This button opens \u201c" + shown
                    + "\u201d, which can run code on your computer. It has not been confirmed on this "
                      "computer.\n\nOpen it only if you know what it does.",
                {}};
    case DuziOpenConcern::Kind::app:
        return {"Open this app?",
                "This button opens \u201c" + shown
                    + "\u201d, an app outside your applications folders. It has not been confirmed on this "
                      "computer.\n\nOpen it only if you know what it is.",
                {}};
    }
    // Reached only if kind holds a value outside the enum; each named kind returns above.
    return {};
}

} // namespace vorn::DuziActionEngine
