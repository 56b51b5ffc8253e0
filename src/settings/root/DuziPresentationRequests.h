#pragma once
// What pages hand the settings window's modal layer: a popout (any view, kept opaque here; the
// window's Qt side knows how to make it) and a what's-new sheet.

#include <any>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

struct DuziPopoutRequest {
    std::string id;  // a new id swaps the shown view
    std::any content; // the view's factory, as the window's widget side defines it
};

struct DuziWhatsNewContext {
    enum class Kind { afterUpdate, available, installed };
    Kind kind = Kind::afterUpdate;
    std::optional<std::string> from; // afterUpdate only

    // "Now installed", "Updated from 2.3", "Available update", "Installed version".
    std::string title() const;
};

struct DuziWhatsNewRequest {
    std::string version;
    std::optional<std::string> fromVersion;
    DuziWhatsNewContext context;
    std::function<void()> onUpdate;

    // The version, "|" and the context's title: a new identity swaps the sheet.
    std::string identity() const { return version + "|" + context.title(); }
};

} // namespace vorn
