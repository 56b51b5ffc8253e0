#include "model/json/DuziConfigurationText.h"

#include "model/DuziConfiguration.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGroupJson.h"

#include <cmath>
#include <vector>

namespace vorn {

namespace {

// Builds the document's tree from parser events like the whole-tree parser does, except that each
// object inside the root's "groups" array is decoded into a ring the moment it closes and then dropped.
class RingByRingBuilder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::vector<DuziGroup> groups;
    std::optional<DecodeError> failure;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override
    {
        if (!std::isfinite(value)) return fail(DecodeError{"not JSON: a number is too large"});
        return put(Json(value));
    }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t&) override { return fail(DecodeError{"not JSON: the text holds binary data"}); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& name) override
    {
        pendingKey_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        return fail(DecodeError{std::string{"not JSON: "} + error.what()});
    }

private:
    bool fail(DecodeError error)
    {
        if (!failure) failure = std::move(error);
        return false;
    }

    bool insideGroups() const { return !stack_.empty() && stack_.back() == groupsArray_; }

    DecodeError ringError(const DecodeError& error) const
    {
        return error.within("groups[" + std::to_string(groups.size()) + "]");
    }

    // Pointers to open containers stay valid: a container grows only while it is the innermost one,
    // and an open container is always the last child of its parent.
    Json* place(Json value)
    {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key replaces the earlier value, as in the tree parser; the rings read under an
        // earlier "groups" go with it.
        if (stack_.size() == 1 && pendingKey_ == "groups") groups.clear();
        Json& member = parent[pendingKey_];
        member = std::move(value);
        return &member;
    }

    bool put(Json value)
    {
        if (insideGroups()) return fail(ringError(DecodeError{"expected an object, found " + std::string(jsonTypeName(value))}));
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (stack_.size() >= static_cast<std::size_t>(kJsonMaxDepth))
            return fail(DecodeError{"too deep: nesting of arrays and objects exceeds " +
                                    std::to_string(kJsonMaxDepth) + " levels"});
        if (insideGroups() && !container.is_object())
            return fail(ringError(DecodeError{"expected an object, found array"}));
        const bool startsGroups = stack_.size() == 1 && stack_.back()->is_object() && pendingKey_ == "groups" &&
                                  container.is_array();
        Json* placed = place(std::move(container));
        if (startsGroups) groupsArray_ = placed;
        stack_.push_back(placed);
        return true;
    }

    bool close()
    {
        Json* closing = stack_.back();
        stack_.pop_back();
        if (closing == groupsArray_) {
            groupsArray_ = nullptr;
        } else if (insideGroups()) {
            auto ring = fromJson<DuziGroup>(*closing);
            if (!ring) return fail(ringError(ring.error()));
            groups.push_back(std::move(*ring));
            groupsArray_->get_ref<Json::array_t&>().pop_back();
        }
        return true;
    }

    std::vector<Json*> stack_;
    std::string pendingKey_;
    Json* groupsArray_ = nullptr; // the root's "groups" array while it is open
};

} // namespace

Decoded<DuziConfiguration> decodeConfigurationText(std::string_view text)
{
    // The lexer takes a NUL byte for the end of input, which would let "{}\0garbage" through.
    if (text.find('\0') != std::string_view::npos) return DecodeError{"not JSON: the text holds a NUL byte"};
    RingByRingBuilder builder;
    try {
        const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                                            /*strict=*/true, /*ignore_comments=*/false);
        if (!parsed) return builder.failure.value_or(DecodeError{"not JSON: the text could not be parsed"});
    } catch (...) {
        return DecodeError{"not JSON: the text could not be parsed"};
    }
    auto configuration = fromJson<DuziConfiguration>(builder.root);
    if (!configuration) return configuration.error();
    configuration->groups = std::move(builder.groups);
    return configuration;
}

std::optional<std::string> encodeConfigurationText(const DuziConfiguration& configuration, int indent)
{
    if (indent >= 0) return dumpJson(toJson(configuration), indent);
    std::string text = "{\"groups\":[";
    for (std::size_t i = 0; i < configuration.groups.size(); ++i) {
        auto ring = dumpJson(toJson(configuration.groups[i]));
        if (!ring) return std::nullopt;
        if (i > 0) text += ',';
        text += *ring;
    }
    text += ']';
    // The settings after the rings: their object's text without its opening brace.
    auto rest = dumpJson(settingsJson(configuration));
    if (!rest) return std::nullopt;
    text += ',';
    text.append(*rest, 1);
    return text;
}

} // namespace vorn
