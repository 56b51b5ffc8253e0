/*
 * Sends one output report to a hidraw node, opening and closing the node for each call.
 */
#include "platform/linux/HidrawReportWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace vorn {

bool HidrawReportWriter::write(const std::string& node, std::uint8_t reportID, std::span<const std::uint8_t> bytes)
{
    // The id byte counts towards the limit, so at most 4095 bytes of payload pass.
    if (node.empty() || bytes.size() + 1 > maxReport) return false;
    std::vector<std::uint8_t> report;
    report.reserve(bytes.size() + 1);
    report.push_back(reportID);
    report.insert(report.end(), bytes.begin(), bytes.end());
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const ssize_t written = ::write(fd, report.data(), report.size());
    ::close(fd);
    // A short write counts as failure, like an error's -1.
    return written == static_cast<ssize_t>(report.size());
}

} // namespace vorn
