/*
 * Picks one of two fixed sets of button colours by scheme.
 */
#include "kit/PopoutPrimaryLook.h"

namespace vorn {

PopoutPrimaryLook popoutPrimaryLook(bool dark)
{
    if (dark) return {grey(246), grey(20), white(0.12), black(0.35)};
    return {grey(30), white(), black(0.12), black(0.18)};
}

} // namespace vorn
