#pragma once
// The program's fonts as the ring's captions ask for them: a face by the naming rule, registered with
// Qt's font database the first time it is asked for, else the system font of the same size and weight.
//
// Registration is attempted once per face name for the life of the process, under a lock, so fonts
// may be asked for from any thread and a face is registered at most once even when requests meet.

#include "toolkit/fonts/AppFontNames.h"

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <map>
#include <string>

namespace vorn {

// What to draw a text with: `custom` is true for one of our faces (family and weight as registered);
// otherwise `family` is empty, meaning the system font of that weight (or the monospaced system font).
struct AppFontChoice {
    std::string family;
    int weight = 400; // 100...900
    double size = 13; // pixels; fixed, it does not follow the desktop's text scale
    bool custom = false;
    bool monospaced = false;
    friend bool operator==(const AppFontChoice&, const AppFontChoice&) = default;
};

class AppFontRegistry {
public:
    // Adds a font file to the font database; answers the families it holds (none when it failed).
    using Registrar = std::function<std::optional<std::string>(const std::string& resource)>;

    AppFontRegistry(); // registers through QFontDatabase from the program's resources
    explicit AppFontRegistry(Registrar registrar);

    // Registers the face's file on the first call for that name; returns the name unchanged.
    std::string registerAppFont(const std::string& name);
    std::string sansFontName(FontWeight weight, double size);
    AppFontChoice appFont(FontDesign design, double size, FontWeight weight);

    // Files handed to the registrar so far (each at most once).
    int registrations() const;

    static AppFontRegistry& shared();

private:
    struct Face {
        std::string family;
        int weight = 400;
    };

    Registrar registrar_;
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> attempted_;
    std::map<std::string, std::optional<std::string>, std::less<>> files_; // resource → family
    std::map<std::string, Face, std::less<>> faces_;                      // registered names
    int registrations_ = 0;
};

// The shared registry's operations, by their usual names.
std::string registerAppFont(const std::string& name);
std::string sansFontName(FontWeight weight, double size);
AppFontChoice appFont(FontDesign design, double size, FontWeight weight);

int cssWeight(FontWeight weight);

} // namespace vorn
