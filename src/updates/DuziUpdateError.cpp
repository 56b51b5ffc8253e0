/*
 * Builds update errors, chains them through shared pointers to immutable inner errors, and
 * compares or flattens those chains.
 */
#include "updates/DuziUpdateError.h"

namespace vorn {

DuziUpdateError DuziUpdateError::framework(std::int64_t code, std::string description)
{
    return DuziUpdateError{frameworkDomain, code, std::move(description), nullptr};
}

DuziUpdateError DuziUpdateError::network(std::int64_t code, std::string description)
{
    return DuziUpdateError{networkDomain, code, std::move(description), nullptr};
}

DuziUpdateError DuziUpdateError::wrapping(DuziUpdateError inner) const
{
    DuziUpdateError outer = *this;
    // Whatever this error already wrapped is replaced in the copy, not kept behind `inner`.
    outer.underlying = std::make_shared<const DuziUpdateError>(std::move(inner));
    return outer;
}

bool DuziUpdateError::operator==(const DuziUpdateError& other) const
{
    if (domain != other.domain || code != other.code || description != other.description) return false;
    // A chain that ends before the other one makes the errors unequal, even if all earlier links
    // match.
    if (!underlying || !other.underlying) return !underlying && !other.underlying;
    return *underlying == *other.underlying;
}

std::vector<DuziUpdateError> underlyingErrors(const DuziUpdateError& error, std::size_t limit)
{
    std::vector<DuziUpdateError> chain;
    // The error itself is not in the list, only what it wraps; a limit of 0 gives an empty list.
    for (auto next = error.underlying; next && chain.size() < limit; next = next->underlying) chain.push_back(*next);
    return chain;
}

} // namespace vorn
