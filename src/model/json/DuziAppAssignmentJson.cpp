#include "model/json/DuziAppAssignmentJson.h"

#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziObjectReader.h"

namespace vorn {

Json toJson(const DuziAppAssignment& value)
{
    Json json = Json::object();
    json["bundleID"] = value.bundleID;
    json["name"] = value.name;
    if (value.path) json["path"] = *value.path;
    json["profileID"] = value.profileID.toString();
    if (value.mouseButton) json["mouseButton"] = *value.mouseButton;
    if (value.hidButton) json["hidButton"] = toJson(*value.hidButton);
    return json;
}
template <>
Decoded<DuziAppAssignment> fromJson<DuziAppAssignment>(const Json& json)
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
        .record("hidButton", assignment.hidButton, fromJson<DuziHIDSignature>);
    if (!read.ok()) return read.error();
    return assignment;
}
} // namespace vorn
