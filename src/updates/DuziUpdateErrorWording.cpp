/*
 * Turns an update error into one sentence for the user and an optional detail. Network trouble
 * found in the error or in the links below it is worded first and shows no detail. Otherwise the
 * outermost error alone decides: its domain must be the framework's, and its code picks the
 * sentence. Foreign domains and unlisted codes end in a general sentence with the error's own
 * description as the detail.
 */
#include "updates/DuziUpdateErrorWording.h"

#include "model/DuziBrand.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vorn {

namespace {

// badServerResponse (-1011) is not listed, so an error with that code is not worded as a
// connection problem.
constexpr std::array<std::int64_t, 8> networkCodes = {-1009, -1005, -1001, -1003, -1004, -1020, -1006, -1018};

bool isNetworkTrouble(const DuziUpdateError& error)
{
    return error.domain == DuziUpdateError::networkDomain
        && std::find(networkCodes.begin(), networkCodes.end(), error.code) != networkCodes.end();
}

bool mentionsSigned(std::string text)
{
    // Taken as unsigned char because tolower is undefined for negative values, which non-ASCII
    // bytes have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find("signed") != std::string::npos;
}

bool among(std::int64_t code, std::initializer_list<std::int64_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

DuziUpdateWording errorWording(const DuziUpdateError& error, bool duringDownload)
{
    const std::string& brand = DuziBrand::name;
    const std::string& description = error.description;

    std::vector<DuziUpdateError> chain{error};
    // With the default limit of underlyingErrors, the error and at most five wrapped ones are
    // looked at.
    for (DuziUpdateError& inner : underlyingErrors(error)) chain.push_back(std::move(inner));
    for (const DuziUpdateError& link : chain) {
        if (!isNetworkTrouble(link)) continue;
        if (duringDownload)
            return {"The download was interrupted. Nothing was changed; try again when your connection is steady.", std::nullopt};
        return {brand + " couldn't reach the update server. Check your internet connection and try again.", std::nullopt};
    }

    const std::string somethingWrong = "Something went wrong while updating. Your current version is unchanged.";
    if (error.domain != DuziUpdateError::frameworkDomain) return {somethingWrong, description};

    const std::string security = "The update didn't pass " + brand
        + "'s security check, so it was not installed. Your current version is unchanged.";
    const std::string notInstalled = "The update couldn't be installed. Your current version is unchanged.";
    const std::int64_t code = error.code;
    if (among(code, {2, 3001, 3002, 4009})) return {security, description};
    if (among(code, {3, 4, 1000, 1002}))
        return {"The update information couldn't be read. Try again later. Your current version is unchanged.", description};
    if (among(code, {2000, 2001})) return {"The download didn't finish. Nothing was changed; try again.", description};
    if (code == 3000) return {"The downloaded update couldn't be unpacked. Nothing was changed; try again.", description};
    // This code is split by its description: "Improperly Signed" gives the security sentence, a
    // text without "signed" the plain install failure.
    if (code == 4005) return {mentionsSigned(description) ? security : notInstalled, description};
    if (code == 4006) return {"That update is older than the version you have, so it was not installed.", description};
    if (among(code, {4007, 4008})) return {"The update was canceled. Your current version is unchanged.", std::nullopt};
    if (among(code, {4000, 4001, 4002, 4003, 4004, 4010, 4012})) return {notInstalled, description};
    return {somethingWrong, description};
}

} // namespace vorn
