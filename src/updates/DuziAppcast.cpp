#include "updates/DuziAppcast.h"

#include <pugixml.hpp>

#include <charconv>
#include <ctime>

namespace vorn {

namespace {

constexpr std::size_t maximumFieldBytes = 4096;
constexpr std::size_t maximumNotesBytes = 256 * 1024;

DuziUpdateError unreadable(const std::string& why)
{
    return DuziUpdateError::framework(DuziUpdateError::badFeed, "The update feed couldn't be read: " + why);
}

bool isWebAddress(std::string_view text)
{
    return (text.starts_with("https://") || text.starts_with("http://")) && text.size() < maximumFieldBytes
        && text.find_first_of(" \t\r\n\"<>") == std::string_view::npos;
}

std::optional<std::string> childText(const pugi::xml_node& item, const char* name)
{
    const pugi::xml_node node = item.child(name);
    if (!node) return std::nullopt;
    std::string text = node.text().as_string();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<double> DuziAppcast::parseDate(std::string_view text)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != 'Z')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, value);
        if (error != std::errc{} || end != text.data() + at + length) return std::nullopt;
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2), minute = number(14, 2),
               second = number(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    return static_cast<double>(timegm(&parts));
}

std::variant<std::vector<DuziAppcastItem>, DuziUpdateError> DuziAppcast::parse(std::string_view xml)
{
    if (xml.size() > maximumBytes)
        return DuziUpdateError::framework(DuziUpdateError::feedTooLarge, "The update feed is larger than 1 MiB.");
    pugi::xml_document document;
    // Document type declarations are kept as nodes so that a feed carrying one can be refused; pugixml
    // never loads external entities.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) return unreadable(parsed.description());
    for (const pugi::xml_node& node : document.children())
        if (node.type() == pugi::node_doctype) return unreadable("it declares a document type.");
    const pugi::xml_node feed = document.child("feed");
    if (!feed) return unreadable("it has no feed element.");

    std::vector<DuziAppcastItem> items;
    for (const pugi::xml_node& node : feed.children("item")) {
        if (items.size() == maximumItems) return unreadable("it lists too many builds.");
        DuziAppcastItem item;
        const auto version = childText(node, "version");
        const auto shortVersion = childText(node, "shortVersion");
        if (!version || version->empty() || version->size() > 64) return unreadable("a build has no version.");
        if (!shortVersion || shortVersion->empty() || shortVersion->size() > 64) return unreadable("a build has no short version.");
        item.version = *version;
        item.displayVersion = *shortVersion;
        if (const auto date = childText(node, "date")) {
            item.date = parseDate(*date);
            if (!item.date) return unreadable("a build's date is not a UTC time.");
        }
        if (const pugi::xml_node notes = node.child("notes")) {
            if (const pugi::xml_attribute link = notes.attribute("link")) {
                if (!isWebAddress(link.value())) return unreadable("a notes link is not a web address.");
                item.notesAddress = link.value();
            } else {
                std::string text = notes.text().as_string();
                if (text.size() > maximumNotesBytes) return unreadable("a build's notes are too long.");
                item.description = std::move(text);
            }
            if (const pugi::xml_attribute format = notes.attribute("format")) item.descriptionFormat = format.value();
        }
        const pugi::xml_node enclosure = node.child("enclosure");
        const pugi::xml_node info = node.child("info");
        if (enclosure) {
            const std::string url = enclosure.attribute("url").value();
            if (!isWebAddress(url)) return unreadable("a download address is not a web address.");
            item.enclosureAddress = url;
            const std::string length = enclosure.attribute("length").value();
            if (!length.empty()) {
                std::uint64_t value = 0;
                const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
                if (error != std::errc{} || end != length.data() + length.size()) return unreadable("a download length is not a number.");
                item.contentLength = value;
            }
            if (const pugi::xml_attribute signature = enclosure.attribute("signature"); signature && *signature.value()) {
                if (std::string_view(signature.value()).size() > 256) return unreadable("a signature is too long.");
                item.signature = signature.value();
            }
        } else if (info) {
            const std::string link = info.attribute("link").value();
            if (!isWebAddress(link)) return unreadable("an information link is not a web address.");
            item.informationOnly = true;
            item.infoAddress = link;
        } else {
            return unreadable("a build has neither a download nor an information link.");
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<DuziAppcastItem> DuziAppcast::newest(const std::vector<DuziAppcastItem>& items)
{
    const DuziAppcastItem* best = nullptr;
    for (const DuziAppcastItem& item : items)
        if (!best || compareBuilds(best->version, item.version) < 0) best = &item;
    if (!best) return std::nullopt;
    return *best;
}

} // namespace vorn
