#include "IncludeCheck.h"

#include <fstream>
#include <set>
#include <sstream>

namespace vorn::architecture {

namespace {

bool isSource(const std::filesystem::path& path)
{
    static const std::set<std::string> kinds{".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kinds.contains(path.extension().string());
}

std::string_view trimFront(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// "a/./b/../c.h" -> "a/c.h"; empty when the path climbs out of the tree.
std::string normalise(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in{std::string(path)};
    while (std::getline(in, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : "/") + p;
    return joined;
}

std::string folderOf(std::string_view file)
{
    const auto slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash));
}

std::string shown(std::string_view folder)
{
    return folder.empty() ? std::string("src/") : "'" + std::string(folder) + "'";
}

// The folder of src/ an include lands in, the way the compiler looks: beside the including file
// first, then from src/. A header that does not exist yet but names a known folder counts as in it.
std::optional<std::string> targetFolder(const LayerTable& table, const SourceTree& tree,
                                        const std::string& file, const Include& include)
{
    if (!include.angled) {
        const std::string beside = normalise(folderOf(file) + "/" + include.path);
        if (!beside.empty() && tree.contains(beside)) return folderOf(beside);
    }
    const std::string rooted = normalise(include.path);
    if (rooted.empty()) return std::nullopt;
    if (tree.contains(rooted)) return folderOf(rooted);
    if (!include.angled && rooted.find('/') != std::string::npos && table.find(folderOf(rooted)))
        return folderOf(rooted);
    return std::nullopt;
}

std::string listed(const std::set<std::string>& folders)
{
    if (folders.empty()) return "nothing";
    std::string text;
    for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
    return text;
}

} // namespace

SourceTree readSourceTree(const std::filesystem::path& root)
{
    SourceTree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        tree.emplace(entry.path().lexically_relative(root).generic_string(), text.str());
    }
    return tree;
}

std::vector<Include> includesOf(std::string_view text)
{
    std::vector<Include> includes;
    bool inComment = false;
    int number = 0;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        ++number;
        std::string_view line = raw;
        if (inComment) {
            const auto end = line.find("*/");
            if (end == std::string_view::npos) continue;
            line.remove_prefix(end + 2);
            inComment = false;
        }
        std::string_view rest = trimFront(line);
        const auto opens = line.rfind("/*");
        if (opens != std::string_view::npos && line.find("*/", opens) == std::string_view::npos)
            inComment = true;
        if (rest.empty() || rest.front() != '#') continue;
        rest = trimFront(rest.substr(1));
        if (rest.substr(0, 7) != "include") continue;
        rest = trimFront(rest.substr(7));
        if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) continue;
        const char close = rest.front() == '"' ? '"' : '>';
        const auto end = rest.find(close, 1);
        if (end == std::string_view::npos) continue;
        includes.push_back({number, std::string(rest.substr(1, end - 1)), close == '>'});
    }
    return includes;
}

CheckResult checkIncludes(const LayerTable& table, const SourceTree& tree,
                          const std::vector<Exemption>& exemptions)
{
    CheckResult result;
    std::vector<bool> used(exemptions.size(), false);
    std::set<Arrow> taken;
    auto report = [&](Violation violation) {
        for (std::size_t i = 0; i < exemptions.size(); ++i) {
            const Exemption& exemption = exemptions[i];
            if (exemption.file == violation.file
                && (exemption.include.empty() || exemption.include == violation.include)) {
                used[i] = true;
                return;
            }
        }
        result.violations.push_back(std::move(violation));
    };

    for (const auto& [file, text] : tree) {
        const std::string folder = folderOf(file);
        const Layer* layer = table.find(folder);
        if (!layer) {
            report({file, 0, "", "the folder " + shown(folder) + " has no row in the layer table"});
            continue;
        }
        for (const Include& include : includesOf(text)) {
            if (const auto target = targetFolder(table, tree, file, include)) {
                if (!table.find(*target)) continue; // reported once for the file that lives there
                if (!table.mayInclude(folder, *target))
                    report({file, include.line, include.path,
                            shown(folder) + " may not include " + shown(*target) + " (below it: "
                                + listed(table.below(folder)) + ")"});
                else
                    taken.insert({folder, *target});
                continue;
            }
            const auto family = headerFamily(include.path);
            if (family && !layer->headers.contains(*family))
                report({file, include.line, include.path,
                        shown(folder) + " may not include " + std::string(familyName(*family)) + " headers"});
        }
    }
    for (std::size_t i = 0; i < exemptions.size(); ++i)
        if (!used[i]) result.stale.push_back(exemptions[i]);
    for (const Layer& layer : table.layers())
        for (const std::string& to : layer.uses)
            if (!taken.contains({layer.folder, to})) result.unusedArrows.push_back({layer.folder, to});
    return result;
}

std::string describe(const Arrow& arrow)
{
    return shown(arrow.from) + " may include " + shown(arrow.to) + ", but none of its files does";
}

std::string describe(const Violation& violation)
{
    std::string text = "src/" + violation.file;
    if (violation.line > 0) text += ":" + std::to_string(violation.line);
    if (!violation.include.empty()) text += ": #include " + violation.include;
    return text + ": " + violation.reason;
}

} // namespace vorn::architecture
