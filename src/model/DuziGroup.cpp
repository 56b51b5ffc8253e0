#include "model/DuziGroup.h"

#include "model/DuziObjectReader.h"

#include <cctype>

namespace vorn {

std::string DuziGroup::shortcutID() const
{
    std::string prefix = id.toString().substr(0, 8);
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "duzi-" + prefix;
}

std::size_t DuziGroup::configuredCount() const
{
    std::size_t count = 0;
    for (const DuziLayer& layer : layers)
        for (const DuziAction& slot : layer.slots)
            if (slot.isConfigured()) ++count;
    return count;
}

Json DuziGroup::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toString();
    json["name"] = name;
    json["symbol"] = symbol;
    json["tint"] = duziCaseJson(tint);
    json["tintCustom"] = tintCustom;
    Json& list = json["layers"] = Json::array();
    for (const DuziLayer& layer : layers) list.push_back(layer.toJson());
    if (appearanceOverride) json["appearanceOverride"] = appearanceOverride->toJson();
    json["hasShortcut"] = hasShortcut;
    if (mouseButton) json["mouseButton"] = *mouseButton;
    if (hidButton) json["hidButton"] = hidButton->toJson();
    if (keystroke) json["keystroke"] = keystroke->toJson();
    if (globalKeystroke) json["globalKeystroke"] = globalKeystroke->toJson();
    if (appKeystroke) json["appKeystroke"] = appKeystroke->toJson();
    if (appMouseButton) json["appMouseButton"] = *appMouseButton;
    if (appHidButton) json["appHidButton"] = appHidButton->toJson();
    if (globalMouseButton) json["globalMouseButton"] = *globalMouseButton;
    if (globalHidButton) json["globalHidButton"] = globalHidButton->toJson();
    json["symbolIsUserChosen"] = symbolIsUserChosen;
    if (identityPosition) json["identityPosition"] = *identityPosition;
    return json;
}

Decoded<DuziGroup> DuziGroup::fromJson(const Json& json)
{
    DuziGroup group;
    DuziObjectReader read(json);
    if (read.ok()) {
        auto id = duzi_json::uuid(json, "id");
        if (!id) return id.error();
        group.id = *id;
    }
    read.requiredText("name", group.name)
        .text("symbol", group.symbol)
        .strictCase("tint", group.tint)
        .text("tintCustom", group.tintCustom)
        .list("layers", group.layers, DuziLayer::fromJson)
        .record("appearanceOverride", group.appearanceOverride, DuziAppearance::fromJson)
        .optional("hasShortcut", group.hasShortcut)
        .optional("mouseButton", group.mouseButton)
        .record("hidButton", group.hidButton, DuziHIDSignature::fromJson)
        .record("keystroke", group.keystroke, DuziKeystroke::fromJson)
        .record("globalKeystroke", group.globalKeystroke, DuziKeystroke::fromJson)
        .record("appKeystroke", group.appKeystroke, DuziKeystroke::fromJson)
        .optional("appMouseButton", group.appMouseButton)
        .record("appHidButton", group.appHidButton, DuziHIDSignature::fromJson)
        .optional("globalMouseButton", group.globalMouseButton)
        .record("globalHidButton", group.globalHidButton, DuziHIDSignature::fromJson)
        .optional("symbolIsUserChosen", group.symbolIsUserChosen)
        .optional("identityPosition", group.identityPosition);
    if (!read.ok()) return read.error();
    // A ring is never stored without a layer to show; missing or empty layers give the starting one.
    if (group.layers.empty()) group.layers.push_back(DuziLayer::empty(defaultSlotCount));
    return group;
}

} // namespace vorn

std::size_t std::hash<vorn::DuziGroup>::operator()(const vorn::DuziGroup& g) const noexcept
{
    return vorn::duziHashOf(g.id, g.name, g.symbol, g.tint, g.tintCustom, g.layers, g.appearanceOverride,
                            g.hasShortcut, g.mouseButton, g.hidButton, g.keystroke, g.globalKeystroke,
                            g.appKeystroke, g.appMouseButton, g.appHidButton, g.globalMouseButton,
                            g.globalHidButton, g.symbolIsUserChosen, g.identityPosition);
}
