#pragma once
// Calls to another program over a D-Bus connection of this process's own, sent all at once before
// any answer is awaited. The program answers its accessibility calls one after another on its main
// thread, and between two calls sent one at a time it may draw a frame or sleep: a batch costs about
// one such wait instead of one per call. Every call has a time-out, and answers are read through
// checked readers (the program is another process: an answer of the wrong shape reads as none).
// Header only: the one end-to-end test that uses it builds it in.

#include <dbus/dbus.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::test {

// Where a call goes: the program's name on the bus and the object's path.
struct BusObject {
    std::string bus;
    std::string path;

    explicit operator bool() const { return !bus.empty() && !path.empty(); }
    bool operator==(const BusObject&) const = default;
};

class BusCallBatch {
public:
    using Argument = std::variant<std::string, std::int32_t, std::uint32_t>;

    BusCallBatch() = default;
    BusCallBatch(const BusCallBatch&) = delete;
    BusCallBatch& operator=(const BusCallBatch&) = delete;
    ~BusCallBatch();

    // Opens a connection of its own to the bus at `address`; false (and why in `failure`) when it cannot.
    bool connect(const std::string& address, std::string& failure);

    // Queues a call; its answer's index for reply() once run() returned.
    std::size_t add(const BusObject& to, const char* interface, const char* method, const std::vector<Argument>& arguments = {});
    // A property's value (org.freedesktop.DBus.Properties.Get).
    std::size_t addProperty(const BusObject& to, const char* interface, const char* property);
    // Sends every queued call, then waits for all answers, each for at most `timeoutMs` from its sending.
    void run(int timeoutMs);
    // The calls queued, or answered once run() returned.
    std::size_t size() const { return calls_.empty() ? replies_.size() : calls_.size(); }
    // Forgets the calls and answers of the last run.
    void clear();

    // Readers of answer `index`: nothing when it was an error, timed out or has another shape. A
    // property's value is read through its variant.
    std::optional<std::string> text(std::size_t index) const;
    std::optional<std::int64_t> number(std::size_t index) const;
    std::optional<double> real(std::size_t index) const;
    std::optional<bool> truth(std::size_t index) const;
    // The object references of an array of them, "a(so)", at most `limit`; empty when the answer is none.
    std::vector<BusObject> objects(std::size_t index, std::size_t limit) const;
    // The 64 bits of a state set, "au" of two words, lowest first.
    std::optional<std::uint64_t> bits(std::size_t index) const;
    // The first text of each structure in an array of them (an action's name in "a(sss)"), at most `limit`.
    std::optional<std::vector<std::string>> firstTexts(std::size_t index, std::size_t limit) const;
    // A structure of four integers (a box: x, y, width, height).
    std::optional<std::vector<std::int32_t>> fourNumbers(std::size_t index) const;

private:
    // The answer's first value, through any variant around it; false when there is none.
    bool first(std::size_t index, DBusMessageIter& at) const;
    template <typename T>
    std::optional<T> basic(std::size_t index, int type) const;

    DBusConnection* connection_ = nullptr;
    std::vector<DBusMessage*> calls_;
    std::vector<DBusMessage*> replies_;
};

inline BusCallBatch::~BusCallBatch()
{
    clear();
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

inline bool BusCallBatch::connect(const std::string& address, std::string& failure)
{
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && !dbus_bus_register(connection_, &error)) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
    }
    if (!connection_) failure = error.message ? error.message : "no connection";
    dbus_error_free(&error);
    if (connection_) dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    return connection_ != nullptr;
}

inline std::size_t BusCallBatch::add(const BusObject& to, const char* interface, const char* method, const std::vector<Argument>& arguments)
{
    DBusMessage* call = dbus_message_new_method_call(to.bus.c_str(), to.path.c_str(), interface, method);
    if (call) {
        DBusMessageIter in;
        dbus_message_iter_init_append(call, &in);
        for (const Argument& argument : arguments) {
            if (const auto* text = std::get_if<std::string>(&argument)) {
                const char* value = text->c_str();
                dbus_message_iter_append_basic(&in, DBUS_TYPE_STRING, &value);
            } else if (const auto* signedNumber = std::get_if<std::int32_t>(&argument)) {
                const dbus_int32_t value = *signedNumber;
                dbus_message_iter_append_basic(&in, DBUS_TYPE_INT32, &value);
            } else {
                const dbus_uint32_t value = std::get<std::uint32_t>(argument);
                dbus_message_iter_append_basic(&in, DBUS_TYPE_UINT32, &value);
            }
        }
    }
    calls_.push_back(call);
    return calls_.size() - 1;
}

inline std::size_t BusCallBatch::addProperty(const BusObject& to, const char* interface, const char* property)
{
    return add(to, DBUS_INTERFACE_PROPERTIES, "Get", {std::string(interface), std::string(property)});
}

inline void BusCallBatch::run(int timeoutMs)
{
    std::vector<DBusPendingCall*> pending(calls_.size(), nullptr);
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (connection_ && calls_[i] && !dbus_connection_send_with_reply(connection_, calls_[i], &pending[i], timeoutMs)) pending[i] = nullptr;
    if (connection_) dbus_connection_flush(connection_);
    // All are on their way: waiting for each in turn costs only what is left of the slowest.
    for (DBusPendingCall* call : pending) {
        DBusMessage* reply = nullptr;
        if (call) {
            dbus_pending_call_block(call);
            reply = dbus_pending_call_steal_reply(call);
            dbus_pending_call_unref(call);
        }
        if (reply && dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) {
            dbus_message_unref(reply);
            reply = nullptr;
        }
        replies_.push_back(reply);
    }
    for (DBusMessage* call : calls_)
        if (call) dbus_message_unref(call);
    calls_.clear();
}

inline void BusCallBatch::clear()
{
    for (auto* list : {&calls_, &replies_})
        for (DBusMessage* message : *list)
            if (message) dbus_message_unref(message);
    calls_.clear();
    replies_.clear();
}

inline bool BusCallBatch::first(std::size_t index, DBusMessageIter& at) const
{
    if (index >= replies_.size() || !replies_[index] || !dbus_message_iter_init(replies_[index], &at)) return false;
    for (int depth = 0; dbus_message_iter_get_arg_type(&at) == DBUS_TYPE_VARIANT; ++depth) {
        if (depth > 4) return false;
        DBusMessageIter inner;
        dbus_message_iter_recurse(&at, &inner);
        at = inner;
    }
    return true;
}

template <typename T>
std::optional<T> BusCallBatch::basic(std::size_t index, int type) const
{
    DBusMessageIter at;
    if (!first(index, at) || dbus_message_iter_get_arg_type(&at) != type) return std::nullopt;
    T value{};
    dbus_message_iter_get_basic(&at, &value);
    return value;
}

inline std::optional<std::string> BusCallBatch::text(std::size_t index) const
{
    const auto value = basic<const char*>(index, DBUS_TYPE_STRING);
    if (!value) return std::nullopt;
    return std::string(*value ? *value : "");
}

inline std::optional<std::int64_t> BusCallBatch::number(std::size_t index) const
{
    if (const auto value = basic<dbus_int32_t>(index, DBUS_TYPE_INT32)) return *value;
    if (const auto value = basic<dbus_uint32_t>(index, DBUS_TYPE_UINT32)) return *value;
    return std::nullopt;
}

inline std::optional<double> BusCallBatch::real(std::size_t index) const
{
    return basic<double>(index, DBUS_TYPE_DOUBLE);
}

inline std::optional<bool> BusCallBatch::truth(std::size_t index) const
{
    const auto value = basic<dbus_bool_t>(index, DBUS_TYPE_BOOLEAN);
    if (!value) return std::nullopt;
    return *value != 0;
}

// An object reference "(so)" at `at`; nothing for another shape or the null path.
inline std::optional<BusObject> objectAt(DBusMessageIter& at)
{
    if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_STRUCT) return std::nullopt;
    DBusMessageIter field;
    dbus_message_iter_recurse(&at, &field);
    BusObject found;
    for (std::string* into : {&found.bus, &found.path}) {
        const int type = dbus_message_iter_get_arg_type(&field);
        if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) return std::nullopt;
        const char* value = nullptr;
        dbus_message_iter_get_basic(&field, &value);
        *into = value ? value : "";
        dbus_message_iter_next(&field);
    }
    if (found.path == "/org/a11y/atspi/null") return std::nullopt;
    return found;
}

inline std::vector<BusObject> BusCallBatch::objects(std::size_t index, std::size_t limit) const
{
    std::vector<BusObject> found;
    DBusMessageIter at;
    if (!first(index, at) || dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY) return found;
    DBusMessageIter element;
    dbus_message_iter_recurse(&at, &element);
    for (; found.size() < limit && dbus_message_iter_get_arg_type(&element) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&element))
        if (const auto object = objectAt(element)) found.push_back(*object);
    return found;
}

inline std::optional<std::uint64_t> BusCallBatch::bits(std::size_t index) const
{
    DBusMessageIter at;
    if (!first(index, at) || dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY
        || dbus_message_iter_get_element_type(&at) != DBUS_TYPE_UINT32)
        return std::nullopt;
    DBusMessageIter word;
    dbus_message_iter_recurse(&at, &word);
    std::uint64_t all = 0;
    for (int shift = 0; shift < 64 && dbus_message_iter_get_arg_type(&word) == DBUS_TYPE_UINT32; shift += 32) {
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(&word, &value);
        all |= static_cast<std::uint64_t>(value) << shift;
        dbus_message_iter_next(&word);
    }
    return all;
}

inline std::optional<std::vector<std::string>> BusCallBatch::firstTexts(std::size_t index, std::size_t limit) const
{
    DBusMessageIter at;
    if (!first(index, at) || dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY
        || dbus_message_iter_get_element_type(&at) != DBUS_TYPE_STRUCT)
        return std::nullopt;
    std::vector<std::string> texts;
    DBusMessageIter element;
    dbus_message_iter_recurse(&at, &element);
    for (; texts.size() < limit && dbus_message_iter_get_arg_type(&element) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&element)) {
        DBusMessageIter field;
        dbus_message_iter_recurse(&element, &field);
        if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_STRING) return std::nullopt;
        const char* value = nullptr;
        dbus_message_iter_get_basic(&field, &value);
        texts.emplace_back(value ? value : "");
    }
    return texts;
}

inline std::optional<std::vector<std::int32_t>> BusCallBatch::fourNumbers(std::size_t index) const
{
    DBusMessageIter at;
    if (!first(index, at) || dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_STRUCT) return std::nullopt;
    DBusMessageIter field;
    dbus_message_iter_recurse(&at, &field);
    std::vector<std::int32_t> numbers;
    for (; numbers.size() < 4; dbus_message_iter_next(&field)) {
        if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_INT32) return std::nullopt;
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(&field, &value);
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace vorn::test
