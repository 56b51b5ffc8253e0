/*
 * Builds a menu command's lookup key; an empty path still leaves U+001F after the bundle
 * identifier.
 */
#include "model/DuziMenuCommandDescriptor.h"


namespace vorn {

std::string DuziMenuCommandDescriptor::availabilityKey() const
{
    std::string key = bundleID;
    key += '\x1F';
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) key += '\x1E';
        key += path[i];
    }
    return key;
}



} // namespace vorn
