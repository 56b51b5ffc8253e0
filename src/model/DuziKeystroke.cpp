/*
 * Joins the modifier prefix, which brings its own trailing "+", to the key's name.
 */
#include "model/DuziKeystroke.h"

#include "model/DuziKeyNames.h"

namespace vorn {

std::string DuziKeystroke::displayString() const
{
    return DuziKeyNames::modifierString(flags()) + DuziKeyNames::keyString(keyCode);
}



} // namespace vorn
