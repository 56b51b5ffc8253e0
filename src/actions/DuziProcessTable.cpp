#include "actions/DuziProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <map>
#include <set>
#include <string>

namespace vorn::DuziProcessTable {

namespace {

template <class Number>
bool readNumber(std::string_view& rest, Number& value)
{
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return rest.empty() || rest.front() == ' ' || rest.front() == '\n';
}

bool skipField(std::string_view& rest)
{
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t end = rest.find_first_of(" \n");
    if (end == 0 || rest.empty()) return false;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return true;
}

std::optional<std::string> readStat(int pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[4096];
    std::string text;
    while (text.size() < 16384) { // a stat record is a few hundred bytes
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

} // namespace

std::optional<DuziProcessEntry> parseStat(std::string_view text)
{
    // pid (name) state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    // cutime cstime priority nice num_threads itrealvalue starttime ...
    DuziProcessEntry result;
    std::string_view rest = text;
    if (!readNumber(rest, result.pid) || result.pid <= 0) return std::nullopt;
    const std::size_t close = text.rfind(')');
    if (close == std::string_view::npos || text.find('(') > close) return std::nullopt;
    rest = text.substr(close + 1);
    if (!skipField(rest)) return std::nullopt; // state
    if (!readNumber(rest, result.ppid) || !readNumber(rest, result.pgid)) return std::nullopt;
    for (int field = 6; field < 22; ++field)
        if (!skipField(rest)) return std::nullopt;
    if (!readNumber(rest, result.startTime)) return std::nullopt;
    return result;
}

std::optional<DuziProcessEntry> entry(int pid)
{
    if (pid <= 0) return std::nullopt;
    const auto text = readStat(pid);
    if (!text) return std::nullopt;
    auto parsed = parseStat(*text);
    if (!parsed || parsed->pid != pid) return std::nullopt;
    return parsed;
}

std::vector<DuziProcessEntry> snapshot()
{
    std::vector<DuziProcessEntry> table;
    DIR* proc = opendir("/proc");
    if (!proc) return table;
    while (const dirent* item = readdir(proc)) {
        int pid = 0;
        const std::string_view name(item->d_name);
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
        if (auto parsed = entry(pid)) table.push_back(*parsed);
    }
    closedir(proc);
    return table;
}

std::vector<DuziProcessEntry> descendants(const std::vector<DuziProcessEntry>& table, int root)
{
    std::map<int, std::vector<const DuziProcessEntry*>> children;
    for (const auto& e : table) children[e.ppid].push_back(&e);
    std::vector<DuziProcessEntry> result;
    std::vector<int> stack{root};
    std::set<int> seen{root};
    while (!stack.empty()) {
        const int parent = stack.back();
        stack.pop_back();
        const auto it = children.find(parent);
        if (it == children.end()) continue;
        for (const DuziProcessEntry* child : it->second) {
            if (!seen.insert(child->pid).second) continue;
            result.push_back(*child);
            stack.push_back(child->pid);
        }
    }
    return result;
}

} // namespace vorn::DuziProcessTable
