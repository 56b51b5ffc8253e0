/*
 * Builds simulated hid and hidraw devices in a umockdev test bed and puts a pseudo-terminal behind
 * each /dev node. Adding a device creates the parent and its node, links the node's path to the
 * slave end and records both ends in nodes_. Sending and receiving look up the master end there by
 * device name, so they work only between add and remove. Removal takes the node and then its
 * parent out of the bed and closes both ends; the destructor closes those still recorded.
 */
#include "HidTestbed.h"

#include <umockdev.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace vorn::test {

HidTestbed::HidTestbed() : bed_(umockdev_testbed_new()) {}

HidTestbed::~HidTestbed()
{
    for (auto& node : nodes_) {
        if (node.master >= 0) ::close(node.master);
        if (node.slave >= 0) ::close(node.slave);
    }
    if (bed_) g_object_unref(bed_);
}

bool HidTestbed::active()
{
    return umockdev_in_mock_environment();
}

std::string HidTestbed::root() const
{
    // The returned string belongs to the caller, so it is copied and then freed.
    gchar* dir = umockdev_testbed_get_root_dir(bed_);
    std::string out = dir ? dir : "";
    g_free(dir);
    return out;
}

int HidTestbed::add(const SimulatedHid& device, bool announceAgain)
{
    char hidId[64];
    std::snprintf(hidId, sizeof hidId, "%04X:%08X:%08X", device.bus, device.vendor, device.productID);
    // The offsets pick the low four hex digits of each number. Bus 3, vendor 0x1038 and product
    // 0x1702 give "0003:00001038:00001702", and the first device is then named "0003:1038:1702.1".
    // The counter keeps two interfaces of one mouse apart. The offsets hold while the bus number
    // fits in four hex digits.
    const std::string hidName = std::string(hidId).substr(0, 4) + ":" + std::string(hidId).substr(9, 4) + ":"
                                + std::string(hidId).substr(18, 4) + "." + std::to_string(next_++);
    gchar* hid = umockdev_testbed_add_device(bed_, "hid", hidName.c_str(), nullptr,
                                             // attributes
                                             nullptr,
                                             // properties
                                             "HID_ID", hidId, "HID_NAME", device.product.c_str(), "HID_PHYS",
                                             device.phys.c_str(), "HID_UNIQ", device.uniq.c_str(), nullptr);
    if (!hid) return -1;
    // A descriptor can contain zero bytes, so it is set as binary data with an explicit length.
    umockdev_testbed_set_attribute_binary(bed_, hid, "report_descriptor",
                                          const_cast<guint8*>(device.descriptor.data()),
                                          static_cast<int>(device.descriptor.size()));
    const std::string devname = "/dev/" + device.name;
    gchar* node = umockdev_testbed_add_device(bed_, "hidraw", device.name.c_str(), hid, "dev", "246:0", nullptr,
                                              "DEVNAME", devname.c_str(), nullptr);
    if (!node) {
        g_free(hid);
        return -1;
    }
    // The node the test bed made is a plain file; a raw pseudo-terminal serves it instead.
    int master = -1, slave = -1;
    char slaveName[128] = {};
    if (::openpty(&master, &slave, slaveName, nullptr, nullptr) != 0) return -1;
    // Without raw mode the terminal would hold input back until a newline, echo it and treat some
    // byte values as control characters, which would corrupt binary reports.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    // The test keeps the slave open too, so what it sends before the program opens the node waits
    // there, and the program's reads never see a hang-up while the device is attached.
    const std::filesystem::path file = std::filesystem::path(root()) / "dev" / device.name;
    std::error_code error;
    // The plain file has to go first, since creating a symbolic link does not replace an existing
    // path.
    std::filesystem::remove(file, error);
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::create_symlink(slaveName, file, error);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // nodes_ owns both descriptors from here on. The master returned to the caller is borrowed and
    // must not be closed by it.
    nodes_.push_back({device.name, node, hid, master, slave});
    if (announceAgain) umockdev_testbed_uevent(bed_, node, "add");
    g_free(hid);
    g_free(node);
    return master;
}

void HidTestbed::remove(const std::string& name, bool announce)
{
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if (it->name != name) continue;
        // The event is sent while the device still exists in the bed, and the node is removed
        // before the parent it hangs from.
        if (announce) umockdev_testbed_uevent(bed_, it->syspath.c_str(), "remove");
        umockdev_testbed_remove_device(bed_, it->syspath.c_str());
        umockdev_testbed_remove_device(bed_, it->hidSyspath.c_str());
        ::close(it->master);
        ::close(it->slave);
        // Erasing invalidates the iterator, so the loop must not go on after this.
        nodes_.erase(it);
        return;
    }
}

int HidTestbed::fd(const std::string& name) const
{
    for (const auto& node : nodes_)
        if (node.name == name) return node.master;
    return -1;
}

bool HidTestbed::send(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const int master = fd(name);
    // The master is non-blocking, so a full buffer gives false here instead of a hang, and a
    // partial write counts as a failure too.
    return master >= 0 && ::write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::vector<std::uint8_t> HidTestbed::receive(const std::string& name, std::size_t count, int timeoutMs)
{
    std::vector<std::uint8_t> out;
    const int master = fd(name);
    if (master < 0) return out;
    int left = timeoutMs;
    // A round costs 20 of the timeout however soon poll returns, so 2000 allows at most 100
    // rounds. The result may be shorter than count; bytes beyond count stay in the terminal for
    // the next call.
    while (out.size() < count && left > 0) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            std::uint8_t buffer[256];
            const ssize_t n = ::read(master, buffer, std::min(sizeof buffer, count - out.size()));
            if (n > 0) out.insert(out.end(), buffer, buffer + n);
        }
        left -= 20;
    }
    return out;
}

} // namespace vorn::test
