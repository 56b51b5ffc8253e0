#pragma once
// The chips of the Mouse header: one warning chip for every claim that loses an input to another,
// then one chip for every input that opens something, each with who holds it and a clear button.

#include "settings/opening/DuziOpeningHost.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class DuziButtonsInUseChips {
public:
    static constexpr const char* remapChanged = "vorn.remapChanged";

    struct Chip {
        std::string id; // "c0", "c1" … for warnings, then "b2", "b3" … (the position in the list)
        std::string title;
        std::string help;
        DuziChipOwner owner;
        bool warning = false;
        friend bool operator==(const Chip&, const Chip&) = default;
    };

    // `post` posts an in-process notification by name.
    DuziButtonsInUseChips(DuziOpeningHost& host, std::function<void(const std::string&)> post)
        : host_(host), post_(std::move(post))
    {
    }

    std::vector<Chip> chips() const;
    // Removes the owner's input; clearing the middle-click stand-in tells the button rows.
    void clear(const Chip& chip);

    static std::vector<Chip> chipsOf(const DuziButtonsInUsePlan& plan, const DuziAppProfileSet& appRings);

private:
    DuziOpeningHost& host_;
    std::function<void(const std::string&)> post_;
};

} // namespace vorn
