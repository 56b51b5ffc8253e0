/*
 * Finds the hidraw nodes with a matching report descriptor, opens them and turns what they send
 * into callbacks. The manager opens nodes in `open`, attaches Qt notifiers and a udev monitor in
 * `start`, and from then on is driven by the event loop: readable nodes lead to `readNode`, device
 * events to `hotplug`. Both work on the shared node map, whose changes are made under the mutex,
 * while callbacks run with it released because it is not recursive. The access checks scan udev
 * afresh and need no manager.
 */
#include "platform/linux/HidrawDevices.h"

#include "platform/HidReportDecoder.h"
#include "platform/HidReportDescriptor.h"
#include "platform/linux/HidrawNodeInfo.h"

#include <QObject>
#include <QSocketNotifier>

#include <libudev.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {
namespace {

constexpr std::int64_t logitechVendor = 0x046D;
constexpr std::size_t readLimit = 4096; // a hidraw report is never larger
constexpr int readsPerWake = 64;        // a flooding device cannot hold the main thread

using Udev = std::unique_ptr<udev, decltype(&udev_unref)>;

// Drops nodes without a `hid` parent, without a device path or with a descriptor that does not
// match. The result is empty when udev cannot enumerate.
std::vector<HidrawNodeInfo> matchingNodes(udev* context)
{
    std::vector<HidrawNodeInfo> out;
    std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> scan(udev_enumerate_new(context),
                                                                         udev_enumerate_unref);
    if (!scan) return out;
    udev_enumerate_add_match_subsystem(scan.get(), "hidraw");
    udev_enumerate_scan_devices(scan.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get()))
    {
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> node(
            udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)), udev_device_unref);
        if (!node) continue;
        auto info = HidrawNodeInfo::of(node.get());
        if (info && !info->devnode.empty() && HidrawDevices::matches(info->reportDescriptor)) out.push_back(std::move(*info));
    }
    return out;
}

// The order is `open`, `start`, `close`. `start` does nothing until `open` has made a udev
// context, and closing is final: a later `open` fails.
class HidrawManager final : public HidDeviceManager {
public:
    ~HidrawManager() override { close(); }

    OpenResult open() override
    {
        std::lock_guard lock(mutex_);
        if (closed_) return OpenResult::failed;
        context_.reset(udev_new());
        if (!context_) return OpenResult::failed;
        bool denied = false;
        for (auto& info : matchingNodes(context_.get())) {
            const auto result = openNode(info);
            denied = denied || result == EACCES || result == EPERM;
        }
        // With one node opened and two refused the answer is opened; with none opened and one
        // refused it is notPermitted. With no matching node at all it is opened too, so that
        // `start` can still watch for arrivals.
        if (nodes_.empty() && denied) return OpenResult::notPermitted;
        return OpenResult::opened;
    }

    void start(Callbacks callbacks) override
    {
        // Handles are collected under the lock and announced after it, so an `added` callback can
        // call `devices` without deadlock.
        std::vector<HidHandle> present;
        {
            std::lock_guard lock(mutex_);
            if (closed_ || !context_) return;
            callbacks_ = std::move(callbacks);
            for (auto& [devnode, node] : nodes_) {
                watch(node);
                present.push_back(node->handle);
            }
            // The "udev" source sends an event once the udev rules have run, so the node's
            // permissions are set by the time `hotplug` opens it.
            monitor_.reset(udev_monitor_new_from_netlink(context_.get(), "udev"));
            if (monitor_) {
                udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr);
                udev_monitor_enable_receiving(monitor_.get());
                monitorNotifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_.get()),
                                                                     QSocketNotifier::Read);
                QObject::connect(monitorNotifier_.get(), &QSocketNotifier::activated, [this] { hotplug(); });
            }
        }
        for (const auto& handle : present)
            if (callbacks_.added) callbacks_.added(handle);
    }

    void close() override
    {
        std::lock_guard lock(mutex_);
        // Set before anything is torn down: `readNode` tests the flag between deliveries and drops
        // the rest once a callback has closed the manager.
        closed_ = true;
        callbacks_ = {};
        for (auto& [devnode, node] : nodes_) forget(*node);
        nodes_.clear();
        // The notifier is silenced before the monitor, which owns the watched descriptor, is
        // released.
        if (monitorNotifier_) {
            monitorNotifier_->setEnabled(false);
            monitorNotifier_.release()->deleteLater(); // close may run inside its own signal
        }
        monitor_.reset();
        context_.reset();
    }

    std::vector<HidHandle> devices() const override
    {
        std::lock_guard lock(mutex_);
        std::vector<HidHandle> out;
        for (const auto& [devnode, node] : nodes_) out.push_back(node->handle);
        return out;
    }

private:
    // Shared, so that a node taken out of the map during `readNode` lives until that call returns.
    // An fd of -1 means closed, which also ends the read loop.
    struct Node {
        HidHandle handle;
        int fd = -1;
        HidReportDecoder decoder;
        QSocketNotifier* notifier = nullptr;
        Node(HidHandle h, int f, const HidDescriptorSummary& summary) : handle(std::move(h)), fd(f), decoder(summary) {}
    };

    // Opens one node; 0 when it was opened, else the errno (or -1 for a descriptor we refuse).
    int openNode(const HidrawNodeInfo& info)
    {
        // A node that is already open keeps its handle and id.
        if (nodes_.contains(info.devnode)) return 0;
        const auto read = HidReportDescriptor::read(info.reportDescriptor);
        if (!read.summary) return -1;
        // Non-blocking, so that `readNode` can read until nothing is left without stalling the
        // event loop.
        int fd = ::open(info.devnode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Reading is enough for input, so a node that refuses writing is tried again read-only. If
        // that fails too, the errno returned is that of the second attempt.
        if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = ::open(info.devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno;
        HidHandle handle;
        // Every opening takes a new id, so a device that returns under the same path is not
        // mistaken for its predecessor when `remove` searches by id.
        handle.id = nextID_++;
        // Without a location the device path stands in, else all devices lacking both serial and
        // location would share one identity.
        handle.mouse = HidrawDevices::mouseIdentity(info.uniq, info.location.empty() ? info.devnode : info.location);
        handle.product = info.product;
        handle.vendorID = info.vendorID.value_or(0);
        handle.productID = info.productID.value_or(0);
        handle.node = info.devnode;
        handle.phys = info.phys;
        handle.driver = info.driver;
        handle.maxOutputReportSize = read.summary->maxOutputReportSize;
        nodes_.emplace(info.devnode, std::make_shared<Node>(handle, fd, *read.summary));
        return 0;
    }

    void watch(const std::shared_ptr<Node>& node)
    {
        node->notifier = new QSocketNotifier(node->fd, QSocketNotifier::Read);
        // A weak pointer keeps the notifier from prolonging the node's life; an activation after
        // removal finds nothing to lock.
        std::weak_ptr<Node> weak = node;
        QObject::connect(node->notifier, &QSocketNotifier::activated, [this, weak] {
            if (auto held = weak.lock()) readNode(held);
        });
    }

    void forget(Node& node)
    {
        // The notifier goes first, since a closed descriptor's number can be reused by another
        // file. It is deleted later because this may run inside its own signal. The resets make a
        // second call do nothing.
        if (node.notifier) {
            node.notifier->setEnabled(false);
            node.notifier->deleteLater();
            node.notifier = nullptr;
        }
        if (node.fd >= 0) ::close(node.fd);
        node.fd = -1;
    }

    void readNode(const std::shared_ptr<Node>& node)
    {
        std::uint8_t buffer[readLimit];
        std::vector<HidInputValue> values;
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> reports;
        bool gone = false;
        // After 64 reads the method returns to the event loop; input still waiting wakes the
        // notifier again.
        for (int i = 0; i < readsPerWake && node->fd >= 0; ++i) {
            const ssize_t n = ::read(node->fd, buffer, sizeof buffer);
            // An interrupted read also ends the batch, and the data waits for the next wake.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
            if (n <= 0) {
                gone = true; // the device went (ENODEV) or the node ended
                break;
            }
            node->decoder.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                               [&](std::span<const std::uint8_t> report) {
                                   // Raw reports are gathered for this vendor alone. The bytes
                                   // keep the leading id: a numbered report 11 01 gives id 0x11
                                   // and both bytes, an unnumbered one gives id 0.
                                   if (node->handle.vendorID == logitechVendor) {
                                       const std::uint8_t id = node->decoder.usesReportIDs() ? report[0] : 0;
                                       reports.emplace_back(id, std::vector<std::uint8_t>(report.begin(), report.end()));
                                   }
                                   node->decoder.decode(report, values);
                               });
        }
        // Delivered after reading: a callback may close the manager.
        const HidHandle handle = node->handle;
        // All raw reports of a batch go out before its decoded values, even if they arrived
        // interleaved.
        for (const auto& [id, bytes] : reports) {
            if (closed_ || !callbacks_.report) break;
            callbacks_.report(handle, id, bytes);
        }
        for (const auto& value : values) {
            if (closed_ || !callbacks_.value) break;
            callbacks_.value(handle, value);
        }
        // Input read before the loss has been delivered by now, so `removed` comes last.
        if (gone && !closed_) remove(node->handle);
    }

    void hotplug()
    {
        if (!monitor_) return;
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(udev_monitor_receive_device(monitor_.get()),
                                                                          udev_device_unref);
        if (!device) return;
        const std::string action = udev_device_get_action(device.get()) ? udev_device_get_action(device.get()) : "";
        const char* devnode = udev_device_get_devnode(device.get());
        if (!devnode) return;
        if (action == "remove") {
            // Looked up by path alone, because the sysfs entries that hold the descriptor may
            // already be gone on removal.
            const auto it = nodes_.find(devnode);
            if (it != nodes_.end()) remove(it->second->handle);
            return;
        }
        if (action != "add") return;
        const auto info = HidrawNodeInfo::of(device.get());
        if (!info || !HidrawDevices::matches(info->reportDescriptor)) return;
        HidHandle added;
        {
            std::lock_guard lock(mutex_);
            // An "add" for a node already open (a repeated event) announces nothing.
            if (nodes_.contains(info->devnode) || openNode(*info) != 0) return;
            const auto& node = nodes_.at(info->devnode);
            watch(node);
            added = node->handle;
        }
        if (callbacks_.added) callbacks_.added(added);
    }

    // A lost device can show up twice, as a read error and as a udev event. Whichever comes second
    // finds no node with that id and returns, so `removed` is sent once.
    void remove(const HidHandle& handle)
    {
        std::shared_ptr<Node> node;
        {
            std::lock_guard lock(mutex_);
            for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
                if (it->second->handle.id == handle.id) {
                    node = it->second;
                    nodes_.erase(it);
                    break;
                }
            if (!node) return;
            forget(*node);
        }
        if (callbacks_.removed) callbacks_.removed(handle);
    }

    mutable std::mutex mutex_;
    bool closed_ = false;
    Udev context_{nullptr, udev_unref};
    std::unique_ptr<udev_monitor, decltype(&udev_monitor_unref)> monitor_{nullptr, udev_monitor_unref};
    std::unique_ptr<QSocketNotifier> monitorNotifier_;
    // Keyed by device path, which keeps a node from being opened twice.
    std::map<std::string, std::shared_ptr<Node>> nodes_;
    std::uint64_t nextID_ = 1;
    Callbacks callbacks_;
};

} // namespace

std::unique_ptr<HidDeviceManager> HidrawDevices::makeManager()
{
    return std::make_unique<HidrawManager>();
}

bool HidrawDevices::canReadDevices() const
{
    Udev context(udev_new(), udev_unref);
    if (!context) return false;
    // Only read access is asked for, in line with the read-only fallback in `openNode`; one
    // refused node makes the answer false.
    for (const auto& node : matchingNodes(context.get()))
        if (::access(node.devnode.c_str(), R_OK) != 0) return false;
    return true;
}

std::pair<int, int> HidrawDevices::nodeCounts()
{
    Udev context(udev_new(), udev_unref);
    // Without a udev context the counts are zero, whereas `canReadDevices` answers false.
    if (!context) return {0, 0};
    int all = 0, readable = 0;
    for (const auto& node : matchingNodes(context.get())) {
        ++all;
        if (::access(node.devnode.c_str(), R_OK) == 0) ++readable;
    }
    return {all, readable};
}

std::int64_t HidrawDevices::mouseIdentity(const std::string& uniq, const std::string& location)
{
    // The prefixes keep a serial from colliding with an equal location text: "A1" becomes
    // "serial:A1" or "at:A1".
    const std::string key = uniq.empty() ? "at:" + location : "serial:" + uniq;
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    // Unsigned, so that byte 0xE9 is mixed in as 0xE9 and not sign-extended to 64 bits.
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Clearing the top bit keeps the identity non-negative: 0xC000000000000000 becomes
    // 0x4000000000000000.
    return static_cast<std::int64_t>(hash & 0x7FFFFFFFFFFFFFFFull);
}

bool HidrawDevices::matches(std::span<const std::uint8_t> descriptor)
{
    const auto read = HidReportDescriptor::read(descriptor);
    if (!read.summary) return false;
    // One fitting collection is enough: a keyboard (page 1, usage 6) alone does not match, but a
    // descriptor that adds a mouse (page 1, usage 2) does.
    for (const auto& c : read.summary->topLevelCollections)
        if ((c.page == 1 && (c.usage == 1 || c.usage == 2)) || (c.page == 12 && c.usage == 1)) return true;
    return false;
}

} // namespace vorn
