/*
 * Maps log types to syslog priorities, which both the enabled check and the writing use, so the
 * two agree on what the process's log mask lets through.
 */
#include "platform/linux/SyslogSystemLog.h"

#include <algorithm>
#include <mutex>
#include <syslog.h>

namespace vorn {

namespace {

int priority(SystemLogType type)
{
    switch (type) {
    case SystemLogType::debug: return LOG_DEBUG;
    case SystemLogType::info: return LOG_INFO;
    case SystemLogType::standard: return LOG_NOTICE;
    case SystemLogType::error: return LOG_ERR;
    }
    // Reached only by a value outside the enumeration.
    return LOG_NOTICE;
}

} // namespace

SyslogSystemLog::SyslogSystemLog(std::string subsystem, std::string category)
    : category_(std::move(category))
{
    // syslog keeps the identity pointer, and a process has one identity: the first logger names it.
    static std::once_flag opened;
    // Static because the pointer given to openlog must stay valid after this constructor returns.
    static std::string identity;
    std::call_once(opened, [&] {
        identity = std::move(subsystem);
        ::openlog(identity.c_str(), LOG_PID, LOG_USER);
    });
}

bool SyslogSystemLog::isEnabled(SystemLogType type) const
{
    // A mask of 0 changes nothing and returns the current one.
    const int mask = ::setlogmask(0);
    return (mask & LOG_MASK(priority(type))) != 0;
}

// The explicit length is needed as a string_view need not end in a null; it is capped at 1048576
// bytes.
void SyslogSystemLog::write(SystemLogType type, std::string_view message)
{
    ::syslog(LOG_USER | priority(type), "[%s] %.*s", category_.c_str(),
             static_cast<int>(std::min<std::size_t>(message.size(), 1 << 20)), message.data());
}

} // namespace vorn
