#pragma once
// GSettings and xfconf as a test sets them: keys that are not set are not installed, and xfconf
// does not answer until it is given properties.

#include "platform/DesktopWallpaperSettings.h"

#include <map>
#include <string>
#include <utility>

namespace vorn {

class FakeGSettings final : public GSettingsSource {
public:
    void set(std::string schema, std::string key, std::string value) { keys_[{std::move(schema), std::move(key)}] = std::move(value); }
    std::optional<std::string> string(std::string_view schema, std::string_view key) override
    {
        const auto found = keys_.find({std::string(schema), std::string(key)});
        if (found == keys_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, std::string> keys_;
};

class FakeXfconf final : public XfconfSource {
public:
    void set(std::string property, std::string value)
    {
        if (!properties_) properties_.emplace();
        (*properties_)[std::move(property)] = std::move(value);
    }
    std::optional<std::map<std::string, std::string>> properties(std::string_view, std::string_view) override
    {
        return properties_;
    }

private:
    std::optional<std::map<std::string, std::string>> properties_;
};

} // namespace vorn
