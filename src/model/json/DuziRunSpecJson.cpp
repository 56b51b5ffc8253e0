/*
 * Stores a run as a JSON object and also packs that object into a single carrier text, made of a
 * scheme prefix and Base64. Reading a carrier undoes the steps in reverse order and ends in the
 * same fromJson, so both forms follow the same rules. The JSON decoder reports what was wrong,
 * while the carrier functions only return nothing.
 */
#include "model/json/DuziRunSpecJson.h"

#include "base/Base64.h"
#include "model/DuziText.h"
#include "model/json/DuziJsonFields.h"

namespace vorn {

Json toJson(const DuziRunSpec& value)
{
    Json json = Json::object();
    json["engine"] = std::string(duziCaseName(value.engine));
    json["text"] = value.text;
    json["context"] = std::string(duziCaseName(value.context));
    json["show"] = std::string(duziCaseName(value.show));
    json["reviewed"] = value.reviewed;
    return json;
}
template <>
Decoded<DuziRunSpec> fromJson<DuziRunSpec>(const Json& json)
{
    using namespace duzi_json;
    if (!json.is_object()) return DecodeError{"a run must be an object, found " + std::string(jsonTypeName(json))};
    DuziRunSpec spec;
    // Each read below names its own fallback, here the shortcut engine, and the first one that
    // fails returns its error, so faults are reported in this order.
    auto engine = caseNamedOr(json, "engine", DuziRunSpec::Engine::shortcut);
    if (!engine) return engine.error();
    spec.engine = *engine;
    auto text = textOr(json, "text", "", kRunTextBytes);
    if (!text) return text.error();
    spec.text = std::move(*text);
    auto context = caseNamedOr(json, "context", DuziRunSpec::Context::none);
    if (!context) return context.error();
    spec.context = *context;
    auto show = caseNamedOr(json, "show", DuziRunSpec::Show::background);
    if (!show) return show.error();
    spec.show = *show;
    auto reviewed = flagOr(json, "reviewed", false);
    if (!reviewed) return reviewed.error();
    spec.reviewed = *reviewed;
    return spec;
}
std::optional<std::string> carrierAddress(const DuziRunSpec& spec)
{
    // A text the reader would refuse is not written, so a stored carrier always reads back.
    if (spec.text.size() > kRunTextBytes) return std::nullopt;
    const auto compact = dumpJson(toJson(spec));
    if (!compact) return std::nullopt;
    return std::string(DuziRunSpec::carrierScheme) + base64Encode(std::string_view(*compact));
}

std::optional<DuziRunSpec> runSpecFromCarrier(std::string_view carrier)
{
    if (!carrier.starts_with(DuziRunSpec::carrierScheme)) return std::nullopt;
    // The prefix goes first, so the size limit counts the Base64 text alone.
    carrier.remove_prefix(DuziRunSpec::carrierScheme.size());
    if (carrier.size() > kLongTextBytes) return std::nullopt; // bounded before decoding

    const auto bytes = base64Decode(carrier);
    if (!bytes) return std::nullopt;
    // The decoded bytes are viewed in place as characters, so bytes must outlive this call.
    const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json || !json->is_object()) return std::nullopt;
    auto spec = fromJson<DuziRunSpec>(*json);
    if (!spec) return std::nullopt;
    return std::move(*spec);
}

} // namespace vorn
