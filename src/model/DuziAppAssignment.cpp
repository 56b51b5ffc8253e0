#include "model/DuziAppAssignment.h"

#include "model/DuziJsonFields.h"
#include "model/DuziObjectReader.h"

namespace vorn {

Json DuziAppAssignment::toJson() const
{
    Json json = Json::object();
    json["bundleID"] = bundleID;
    json["name"] = name;
    if (path) json["path"] = *path;
    json["profileID"] = profileID.toString();
    if (mouseButton) json["mouseButton"] = *mouseButton;
    if (hidButton) json["hidButton"] = hidButton->toJson();
    return json;
}

Decoded<DuziAppAssignment> DuziAppAssignment::fromJson(const Json& json)
{
    DuziAppAssignment assignment;
    DuziObjectReader read(json);
    // Names and locations are read generously; the import checks refuse long ones with a sentence.
    read.requiredText("bundleID", assignment.bundleID, kTitleBytes)
        .requiredText("name", assignment.name, kTitleBytes);
    if (read.present("path")) {
        std::string path;
        read.text("path", path, kTitleBytes);
        if (read.ok()) assignment.path = std::move(path);
    }
    if (!read.ok()) return read.error();
    auto profileID = duzi_json::uuid(json, "profileID");
    if (!profileID) return profileID.error();
    assignment.profileID = *profileID;
    read.optional("mouseButton", assignment.mouseButton)
        .record("hidButton", assignment.hidButton, DuziHIDSignature::fromJson);
    if (!read.ok()) return read.error();
    return assignment;
}

} // namespace vorn
