/*
 * Holds the look as five published values and mirrors them into the defaults as one document. The
 * constructor loads first, filling the values directly and migrating older data; after that each
 * change goes through assign, which publishes and then saves. Since save writes the look as a
 * whole, the values must all be loaded before the first write.
 */
#include "kit/VornInterface.h"

#include "base/Json.h"
#include "platform/Defaults.h"
#include "kit/VornLookDocument.h"

namespace vorn {

VornInterface::VornInterface(Defaults& defaults) : defaults_(defaults)
{
    load();
}

// set() reports whether the value changed, and that decides about the write. Observers hear of the
// value before it is stored.
template <class T>
void VornInterface::assign(Published<T>& property, T value)
{
    if (property.set(value)) save();
}

void VornInterface::setScheme(VornScheme value) { assign(scheme_, value); }
void VornInterface::setGlass(double value) { assign(glass_, value); }
void VornInterface::setMaterial(VornMaterial value) { assign(material_, value); }
void VornInterface::setFrostTransparency(double value) { assign(frostTransparency_, value); }
void VornInterface::setLiquidTransparency(double value) { assign(liquidTransparency_, value); }

VornLook VornInterface::look() const
{
    return {scheme_.value(), glass_.value(), material_.value(), frostTransparency_.value(),
            liquidTransparency_.value()};
}

void VornInterface::save()
{
    (void)defaults_.setDocument(kKey, encodeVornLook(look()));
}

void VornInterface::resetToDefaults()
{
    // Each setter publishes and saves by itself, so a reset can write up to five times and
    // observers may see looks that are half reset. The migration flag stays as it is.
    const VornLook fresh;
    setScheme(fresh.scheme);
    setGlass(fresh.glass);
    setMaterial(fresh.material);
    setFrostTransparency(fresh.frostTransparency);
    setLiquidTransparency(fresh.liquidTransparency);
}

void VornInterface::load()
{
    const auto document = defaults_.document(kKey);
    // A missing document and one that does not decode both end as nullopt and take the path at the
    // bottom.
    const auto stored = document ? decodeVornLook(*document) : std::nullopt;
    if (stored) {
        const double g = stored->glass;
        // Set directly and not through the setters, which would save a half-loaded look over the
        // stored one.
        scheme_.set(stored->scheme);
        glass_.set(clampUnit(g));
        material_.set(stored->material.value_or(VornMaterial::plain));
        frostTransparency_.set(clampUnit(stored->frostTransparency.value_or(g)));
        liquidTransparency_.set(clampUnit(stored->liquidTransparency.value_or(g)));
        // From here on a stored frost look is the user's own choice and must not be moved to plain
        // again.
        if (defaults_.flag(kMigratedKey)) return;
        // Looks saved while frost was the default move to the plain material once.
        const bool earlierDefaults = stored->material == VornMaterial::frost && stored->scheme == VornScheme::dark
                                     && g == 1 && stored->frostTransparency == 1.0
                                     && stored->liquidTransparency == 0.5;
        // The test reads the raw stored values and needs all five to match; an absent transparency
        // does not equal 1.0 or 0.5, so such a look keeps its material.
        if (earlierDefaults) setMaterial(VornMaterial::plain);
        (void)defaults_.setBool(kMigratedKey, true);
        // Saves even when the material stayed, so the clamped values and filled-in fallbacks are
        // stored too.
        save();
        return;
    }
    if (const auto old = storedConfigurationWindowGlass(defaults_)) {
        // An old configuration's amount is clamped like a stored one, so a hand-edited 3 or -1 cannot
        // reach the drawing.
        const double w = clampUnit(*old);
        // One old amount feeds all three values; scheme and material keep their initial dark and
        // plain.
        glass_.set(w);
        frostTransparency_.set(w);
        liquidTransparency_.set(w);
    }
    (void)defaults_.setBool(kMigratedKey, true);
    // With the flag already set, a look chosen later that happens to equal the earlier defaults is
    // left alone.
    save();
}

} // namespace vorn
