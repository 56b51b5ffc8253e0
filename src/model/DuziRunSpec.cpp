#include "model/DuziRunSpec.h"

#include "base/Base64.h"
#include "model/DuziJsonFields.h"
#include "model/DuziText.h"

namespace vorn {

std::string_view title(DuziRunSpec::Show show)
{
    switch (show) {
    case DuziRunSpec::Show::background: return "In the background";
    case DuziRunSpec::Show::terminal: return "In Terminal";
    case DuziRunSpec::Show::iterm: return "In iTerm";
    case DuziRunSpec::Show::warp: return "In Warp";
    }
    return {};
}

std::optional<std::string_view> appName(DuziRunSpec::Show show)
{
    switch (show) {
    case DuziRunSpec::Show::background: return std::nullopt;
    case DuziRunSpec::Show::terminal: return "Terminal";
    case DuziRunSpec::Show::iterm: return "iTerm";
    case DuziRunSpec::Show::warp: return "Warp";
    }
    return std::nullopt;
}

std::string DuziRunSpec::summary() const
{
    const auto trimmedText = duzi_text::trimmed(text, true);
    if (trimmedText.empty()) {
        switch (engine) {
        case Engine::shortcut: return "Choose a shortcut";
        case Engine::quickAction: return "Choose a Quick Action";
        case Engine::command: return "Add a command";
        }
    }
    if (engine == Engine::command) {
        const auto lines = duzi_text::nonEmptyLines(trimmedText);
        if (!lines.empty()) return std::string(lines.front());
    }
    return std::string(trimmedText);
}

std::optional<std::string> DuziRunSpec::carrierAddress() const
{
    // A text the reader would refuse is not written, so a stored carrier always reads back.
    if (text.size() > kRunTextBytes) return std::nullopt;
    const auto compact = dumpJson(toJson());
    if (!compact) return std::nullopt;
    return std::string(carrierScheme) + base64Encode(std::string_view(*compact));
}

std::optional<DuziRunSpec> DuziRunSpec::fromCarrier(std::string_view carrier)
{
    if (!carrier.starts_with(carrierScheme)) return std::nullopt;
    carrier.remove_prefix(carrierScheme.size());
    if (carrier.size() > kLongTextBytes) return std::nullopt; // bounded before decoding

    const auto bytes = base64Decode(carrier);
    if (!bytes) return std::nullopt;
    const auto json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json || !json->is_object()) return std::nullopt;
    auto spec = fromJson(*json);
    if (!spec) return std::nullopt;
    return std::move(*spec);
}

Json DuziRunSpec::toJson() const
{
    Json json = Json::object();
    json["engine"] = std::string(duziCaseName(engine));
    json["text"] = text;
    json["context"] = std::string(duziCaseName(context));
    json["show"] = std::string(duziCaseName(show));
    json["reviewed"] = reviewed;
    return json;
}

Decoded<DuziRunSpec> DuziRunSpec::fromJson(const Json& json)
{
    using namespace duzi_json;
    if (!json.is_object()) return DecodeError{"a run must be an object, found " + std::string(jsonTypeName(json))};
    DuziRunSpec spec;
    auto engine = caseNamedOr(json, "engine", Engine::shortcut);
    if (!engine) return engine.error();
    spec.engine = *engine;
    auto text = textOr(json, "text", "", kRunTextBytes);
    if (!text) return text.error();
    spec.text = std::move(*text);
    auto context = caseNamedOr(json, "context", Context::none);
    if (!context) return context.error();
    spec.context = *context;
    auto show = caseNamedOr(json, "show", Show::background);
    if (!show) return show.error();
    spec.show = *show;
    auto reviewed = flagOr(json, "reviewed", false);
    if (!reviewed) return reviewed.error();
    spec.reviewed = *reviewed;
    return spec;
}

} // namespace vorn
