#pragma once
// The window look of the settings window and the program's small panels, for the whole process:
// scheme, glass, material and the two transparencies, each observable. Every change is written at
// once to the defaults under "vorn.interface.v1" (a setter that leaves a value as it was writes
// nothing). Loading clamps what it reads; with nothing usable stored it starts from an older
// configuration's glass amount or from fixed defaults and writes the look at once. An unreadable
// look is replaced without a copy: it holds nothing the user made that the defaults cannot restore.

#include "base/Published.h"
#include "kit/VornLook.h"

namespace vorn {

class Defaults;

class VornInterface {
public:
    static constexpr const char* kKey = "vorn.interface.v1";
    static constexpr const char* kMigratedKey = "vorn.interface.v1.frostDefaultMigrated";

    // Loads (and migrates) from `defaults`, which must outlive the interface.
    explicit VornInterface(Defaults& defaults);
    VornInterface(const VornInterface&) = delete;
    VornInterface& operator=(const VornInterface&) = delete;

    Published<VornScheme>& scheme() { return scheme_; }
    Published<double>& glass() { return glass_; }
    Published<VornMaterial>& material() { return material_; }
    Published<double>& frostTransparency() { return frostTransparency_; }
    Published<double>& liquidTransparency() { return liquidTransparency_; }

    // Setters publish the value, then save when it changed.
    void setScheme(VornScheme value);
    void setGlass(double value);
    void setMaterial(VornMaterial value);
    void setFrostTransparency(double value);
    void setLiquidTransparency(double value);

    VornLook look() const;
    double transparency() const { return look().transparency(); }

    // Writes the current look; a failed write leaves the stored document as it was.
    void save();

    // The reset of everything sets the look back to these, through the setters.
    void resetToDefaults();

private:
    void load();
    template <class T>
    void assign(Published<T>& property, T value);

    Defaults& defaults_;
    Published<VornScheme> scheme_{VornScheme::dark};
    Published<double> glass_{1};
    Published<VornMaterial> material_{VornMaterial::plain};
    Published<double> frostTransparency_{1};
    Published<double> liquidTransparency_{0.5};
};

} // namespace vorn
