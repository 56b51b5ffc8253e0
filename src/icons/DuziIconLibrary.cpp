#include "icons/DuziIconLibrary.h"

#include "icons/SvgPath.h"
#include "model/DuziIdentity.h"
#include "model/DuziSymbolSearch.h"
#include "model/DuziText.h"

#include "toolkit/layer/KeptMemo.h"
#include "toolkit/layer/KeptPathBytes.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace vorn::DuziIconLibrary {

namespace {

std::string_view bareName(std::string_view name)
{
    if (name.starts_with("lc.")) name.remove_prefix(3);
    return name;
}

std::optional<DuziIconNode> readNode(const nlohmann::json& element)
{
    if (!element.is_array() || element.size() != 2 || !element[0].is_string() || !element[1].is_object())
        return std::nullopt;
    DuziIconNode node;
    node.kind = element[0].get<std::string>();
    for (const auto& [key, value] : element[1].items()) {
        if (value.is_string())
            node.attributes.emplace(key, value.get<std::string>());
        else if (value.is_number())
            node.attributes.emplace(key, value.get<double>());
        // Other values are neither text nor numbers: they read as missing.
    }
    return node;
}

} // namespace

std::vector<Entry> loadEntries(std::string_view document)
{
    const nlohmann::json root = nlohmann::json::parse(document, nullptr, false);
    if (root.is_discarded() || !root.is_array()) return {};
    for (const auto& item : root)
        if (!item.is_array()) return {};
    std::vector<Entry> result;
    result.reserve(root.size() + 26);
    for (const auto& item : root) {
        if (item.size() != 3 || !item[0].is_string() || !item[1].is_string() || !item[2].is_array()) continue;
        Entry entry{item[0].get<std::string>(), item[1].get<std::string>(), {}};
        for (const auto& element : item[2])
            if (auto node = readNode(element)) entry.nodes.push_back(std::move(*node));
        result.push_back(std::move(entry));
    }
    for (Entry& entry : appIcons()) result.push_back(std::move(entry));
    for (Entry& entry : designEntries()) result.push_back(std::move(entry));
    return result;
}

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> set = loadEntries(builtInDocument());
    return set;
}

const std::unordered_map<std::string, std::size_t>& index()
{
    static const std::unordered_map<std::string, std::size_t> table = [] {
        std::unordered_map<std::string, std::size_t> map;
        const auto& all = entries();
        for (std::size_t i = 0; i < all.size(); ++i) map.emplace(all[i].name, i);
        return map;
    }();
    return table;
}

std::vector<std::string> search(std::string_view query)
{
    const std::string needle = duzi_text::lowerCased(duzi_text::trimmed(query, true));
    if (needle.empty()) return {};
    std::vector<std::string> byName, byWords;
    for (const Entry& entry : entries()) {
        if (entry.name.find(needle) != std::string::npos)
            byName.push_back("lc." + entry.name);
        else if (duzi_text::lowerCased(entry.words).find(needle) != std::string::npos)
            byWords.push_back("lc." + entry.name);
    }
    byName.insert(byName.end(), byWords.begin(), byWords.end());
    return byName;
}

std::vector<std::string> allSymbolNames()
{
    std::vector<std::string> names;
    names.reserve(entries().size());
    for (const Entry& entry : entries()) names.push_back("lc." + entry.name);
    return names;
}

std::optional<Path> path(std::string_view name)
{
    // Joined once per icon drawn; the icon chooser's suggestions ask for all of them.
    thread_local KeptMemo<std::string, Path> kept("library icon paths", 1024, keptPathBytes<std::string>);
    const std::string bare(bareName(name));
    if (const Path* found = kept.find(bare)) return *found;
    const auto& table = index();
    const auto found = table.find(bare);
    if (found == table.end()) return std::nullopt;
    Path joined;
    for (const DuziIconNode& node : entries()[found->second].nodes) {
        const Path element = svg::elementPath(node);
        for (const PathElement& e : element.elements()) {
            switch (e.verb) {
            case PathElement::Verb::move: joined.moveTo(e.points[0]); break;
            case PathElement::Verb::line: joined.lineTo(e.points[0]); break;
            case PathElement::Verb::quad: joined.quadTo(e.points[0], e.points[1]); break;
            case PathElement::Verb::cubic: joined.cubicTo(e.points[0], e.points[1], e.points[2]); break;
            case PathElement::Verb::close: joined.close(); break;
            }
        }
    }
    return kept.keep(bare, std::move(joined));
}

const std::vector<std::pair<std::string, std::string>>& symbolAliases()
{
    static const std::vector<std::pair<std::string, std::string>> aliases = {
        {"app.badge", "lc.app-window"}, {"folder.fill", "lc.folder"}, {"safari.fill", "lc.globe"},
        {"command", "lc.command"},      {"text.quote", "lc.text-quote"},
    };
    return aliases;
}

std::string resolvedSymbolName(const std::string& name)
{
    for (const auto& [system, library] : symbolAliases())
        if (system == name) return library;
    return name;
}

const std::vector<std::string>& designGlyphNames()
{
    static const std::vector<std::string> names = {"lc.duzi-chrome", "lc.duzi-obsidian", "lc.duzi-ceramic",
                                                   "lc.duzi-halo",   "lc.duzi-console",  "lc.duzi-dial",
                                                   "lc.duzi-solaris"};
    return names;
}

namespace {

// The Adobe mark's picture does not ship with this program, so it would be offered as a blank tile.
// A ring that already names it still loads and keeps the name.
std::vector<std::string> withoutUnshippedMarks(std::vector<std::string> names)
{
    std::erase(names, "adobe.mark");
    return names;
}

} // namespace

std::vector<std::string> symbolSearch(std::string_view query) { return withoutUnshippedMarks(searchSymbols(query, &search)); }

std::vector<std::string> ringSymbolChoices() { return withoutUnshippedMarks(duziSymbolChoices(allSymbolNames())); }

} // namespace vorn::DuziIconLibrary
