/*
 * Turns the kind of a what's-new context into its title, which also becomes part of the request's
 * identity.
 */
#include "settings/root/DuziPresentationRequests.h"

namespace vorn {

std::string DuziWhatsNewContext::title() const
{
    switch (kind) {
    case Kind::afterUpdate: return from ? "Updated from " + *from : "Now installed";
    case Kind::available: return "Available update";
    case Kind::installed: return "Installed version";
    }
    return {};
}

} // namespace vorn
