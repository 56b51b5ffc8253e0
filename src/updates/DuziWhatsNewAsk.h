#pragma once
// A request for the what's-new sheet as the update views make and read it: which version, in which
// situation, and the action that starts the offered update. The settings window turns it into its
// own presentation request.

#include <functional>
#include <optional>
#include <string>

namespace vorn {

enum class DuziWhatsNewKind { afterUpdate, available, installed };

struct DuziWhatsNewAsk {
    std::string version;
    DuziWhatsNewKind kind = DuziWhatsNewKind::installed;
    std::optional<std::string> from; // afterUpdate only
    std::function<void()> onUpdate;  // available only
};

} // namespace vorn
