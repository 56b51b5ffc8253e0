/*
 * Reads desktop settings through GIO by two routes: one string key from GSettings, and the string
 * properties below a base path of an xfconf channel over the session bus. Each call stands on its
 * own: it copies what it finds into standard strings and drops its GLib references, so nothing is
 * kept between calls. An empty optional means that the source, schema or key could not be used or
 * that the bus call failed.
 */
#include "platform/linux/GioDesktopSettings.h"

#include <gio/gio.h>

#include <cstdlib>

namespace vorn {

std::optional<std::string> GioGSettings::string(std::string_view schemaName, std::string_view keyName)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return std::nullopt;
    const std::string schemaId(schemaName), key(keyName);
    // TRUE searches the parent sources as well, not just the first one.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE);
    if (!schema) return std::nullopt;
    std::optional<std::string> answer;
    // GSettings treats reading an unknown key, or a key through the getter of another type, as a
    // programming error, so both are checked against the schema first.
    if (g_settings_schema_has_key(schema, key.c_str())) {
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema, key.c_str());
        const bool isString = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING);
        g_settings_schema_key_unref(schemaKey);
        if (isString) {
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            gchar* value = g_settings_get_string(settings, key.c_str());
            if (value) answer = value;
            g_free(value);
            g_object_unref(settings);
        }
    }
    g_settings_schema_unref(schema);
    return answer;
}

std::optional<std::map<std::string, std::string>> GioXfconf::properties(std::string_view channelName,
                                                                        std::string_view baseName)
{
    // Without a session bus address GIO would try to launch a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return std::nullopt;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return std::nullopt;
    }
    const std::string channel(channelName), base(baseName);
    // GIO checks the reply against the given type, so a reply that arrives here surely has the
    // dictionary as child 0.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetAllProperties",
        g_variant_new("(ss)", channel.c_str(), base.c_str()), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::map<std::string, std::string> properties;
    GVariant* dictionary = g_variant_get_child_value(reply, 0);
    GVariantIter iter;
    g_variant_iter_init(&iter, dictionary);
    // "&s" lends the name from the dictionary while "v" hands over a new reference, so each turn
    // copies the name and releases the value. The size is tested before the iterator moves, so
    // stopping at the limit leaves no value unreleased.
    const gchar* name = nullptr;
    GVariant* value = nullptr;
    // A bounded answer: a channel with more properties than any desktop keeps is cut short.
    while (properties.size() < 4096 && g_variant_iter_next(&iter, "{&sv}", &name, &value)) {
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
            gsize length = 0;
            const gchar* text = g_variant_get_string(value, &length);
            // A string of 4096 bytes is kept; one of 4097 is left out whole, not shortened.
            if (length <= 4096) properties.emplace(name, std::string(text, length));
        }
        g_variant_unref(value);
    }
    g_variant_unref(dictionary);
    g_variant_unref(reply);
    return properties;
}

} // namespace vorn
