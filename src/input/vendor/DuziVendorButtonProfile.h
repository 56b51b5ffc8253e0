#pragma once
// The built-in knowledge of mice whose mode, ratchet or DPI button never reaches the computer as a
// button: for each model, the USB ids it covers, the interface and the output reports that turn the
// button over to an ordinary button and back, how far that is trusted, and the words the settings
// window shows. Models for which nothing can be done are listed too, with the reason. A constant
// list, built once on first use.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

struct DuziVendorDevice {
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    friend auto operator<=>(const DuziVendorDevice&, const DuziVendorDevice&) = default;
};

struct DuziVendorInterface {
    std::int64_t usagePage = 0;
    std::int64_t usage = 0;
    friend bool operator==(const DuziVendorInterface&, const DuziVendorInterface&) = default;
};

struct DuziVendorCommand {
    std::string name; // for the log
    std::uint8_t reportID = 0;
    std::vector<std::uint8_t> payload;
    bool isVolatile = true;       // held only while the mouse has power
    bool writesStorage = false;   // writes the mouse's saved settings
    bool padToDescriptor = false; // padded with zeros to the interface's largest output report
    friend bool operator==(const DuziVendorCommand&, const DuziVendorCommand&) = default;
};

struct DuziVendorSupport {
    enum class Kind { researchedOnly, genericOnly, unsupported, viaVendorEvents, verified, researchedEnabled };
    Kind kind = Kind::unsupported;
    std::string reason; // why, for the first four kinds
    friend bool operator==(const DuziVendorSupport&, const DuziVendorSupport&) = default;
};

struct DuziVendorWording {
    std::string deviceName;
    std::string buttonName;
    std::string buttonLocation;
    std::string originalFunction;
    std::string vornFunction;
    std::string changeExplanation;
    std::string temporaryNote;
    std::string restoreInstruction;
    std::string restoreCheck;
    std::string permissionNote;
    std::string limitation;
    std::string verification;
    std::optional<std::string> silentMessage;
    bool canActivate = false;

    std::string buttonTitle() const;
    std::string pressInstruction() const;
    std::string findHint() const;
    std::string foundMessage(const std::string& name) const;
    std::string explanation(bool reapplied) const;

    friend bool operator==(const DuziVendorWording&, const DuziVendorWording&) = default;
};

struct DuziVendorButtonProfile {
    std::string id;
    std::string brand;
    std::string model;
    std::vector<DuziVendorDevice> devices;
    DuziVendorInterface interface;
    DuziVendorSupport support;
    std::string buttonName;
    std::optional<std::int64_t> expectedUsage;
    std::optional<DuziVendorCommand> enable;
    std::optional<DuziVendorCommand> restore;
    std::string consequence;
    std::vector<std::string> sources;
    std::vector<std::string> notConfirmed;
    bool unverifiedTryAllowed = false;
    DuziVendorWording wording;

    bool lists(const DuziVendorDevice& device) const;
    // The first profile that lists the pair, in catalogue order; none for a model it does not know.
    static const DuziVendorButtonProfile* lookup(std::int64_t vendorID, std::int64_t productID);
    // Every profile, in order (for tests of the catalogue itself).
    static const std::vector<DuziVendorButtonProfile>& catalogue();
};

} // namespace vorn
