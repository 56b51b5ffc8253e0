/*
 * Turns a DuziGroup into a JSON object and back, leaving layers, appearance, keystrokes and HID
 * signatures to their own toJson and fromJson overloads. On reading, the id is decoded first on
 * its own; one reader object then takes the other fields in a chain and is asked for its error
 * once at the end. A group that decodes has at least one layer. A key added to the writer needs
 * its counterpart in the reader's chain, under the same spelling.
 */
#include "model/json/DuziGroupJson.h"

#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziLayerJson.h"
#include "model/json/DuziObjectReader.h"
#include <cctype>

namespace vorn {

Json toJson(const DuziGroup& value)
{
    Json json = Json::object();
    json["id"] = value.id.toString();
    json["name"] = value.name;
    json["symbol"] = value.symbol;
    json["tint"] = duziCaseJson(value.tint);
    json["tintCustom"] = value.tintCustom;
    // The reference points into json itself, so layers are appended in place. It is used up before
    // the next key is added; keep it that way, since adding keys may move members in some JSON
    // containers.
    Json& list = json["layers"] = Json::array();
    for (const DuziLayer& layer : value.layers) list.push_back(toJson(layer));
    // Optional members are written only when they hold a value; an empty one leaves no key rather
    // than a null.
    if (value.appearanceOverride) json["appearanceOverride"] = toJson(*value.appearanceOverride);
    json["hasShortcut"] = value.hasShortcut;
    if (value.mouseButton) json["mouseButton"] = *value.mouseButton;
    if (value.hidButton) json["hidButton"] = toJson(*value.hidButton);
    if (value.keystroke) json["keystroke"] = toJson(*value.keystroke);
    if (value.globalKeystroke) json["globalKeystroke"] = toJson(*value.globalKeystroke);
    if (value.appKeystroke) json["appKeystroke"] = toJson(*value.appKeystroke);
    if (value.appMouseButton) json["appMouseButton"] = *value.appMouseButton;
    if (value.appHidButton) json["appHidButton"] = toJson(*value.appHidButton);
    if (value.globalMouseButton) json["globalMouseButton"] = *value.globalMouseButton;
    if (value.globalHidButton) json["globalHidButton"] = toJson(*value.globalHidButton);
    json["symbolIsUserChosen"] = value.symbolIsUserChosen;
    if (value.identityPosition) json["identityPosition"] = *value.identityPosition;
    return json;
}
template <>
Decoded<DuziGroup> fromJson<DuziGroup>(const Json& json)
{
    DuziGroup group;
    DuziObjectReader read(json);
    // A reader that has already failed skips the id, so its own error is the one reported below.
    if (read.ok()) {
        auto id = duzi_json::uuid(json, "id");
        if (!id) return id.error();
        group.id = *id;
    }
    read.requiredText("name", group.name)
        .text("symbol", group.symbol)
        .strictCase("tint", group.tint)
        .text("tintCustom", group.tintCustom)
        .list("layers", group.layers, fromJson<DuziLayer>)
        .record("appearanceOverride", group.appearanceOverride, fromJson<DuziAppearance>)
        .optional("hasShortcut", group.hasShortcut)
        .optional("mouseButton", group.mouseButton)
        .record("hidButton", group.hidButton, fromJson<DuziHIDSignature>)
        .record("keystroke", group.keystroke, fromJson<DuziKeystroke>)
        .record("globalKeystroke", group.globalKeystroke, fromJson<DuziKeystroke>)
        .record("appKeystroke", group.appKeystroke, fromJson<DuziKeystroke>)
        .optional("appMouseButton", group.appMouseButton)
        .record("appHidButton", group.appHidButton, fromJson<DuziHIDSignature>)
        .optional("globalMouseButton", group.globalMouseButton)
        .record("globalHidButton", group.globalHidButton, fromJson<DuziHIDSignature>)
        .optional("symbolIsUserChosen", group.symbolIsUserChosen)
        .optional("identityPosition", group.identityPosition);
    // Must come before the layer fallback: otherwise a group whose layers failed to decode could
    // pass as one that had none.
    if (!read.ok()) return read.error();
    // A ring is never stored without a layer to show; missing or empty layers give the starting one.
    if (group.layers.empty()) group.layers.push_back(DuziLayer::empty(DuziGroup::defaultSlotCount));
    return group;
}
} // namespace vorn
