#pragma once
// A virtual HID device made by the kernel through /dev/uhid: a real hidraw node, real uevents, and
// whatever kernel driver serves its vendor and product ids. Reports the device sends go in as
// UHID_INPUT2; what the kernel and the node's writers send it comes out as events to read.

#include <linux/uhid.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorn::test {

class KernelHidDevice {
public:
    struct Identity {
        std::string name = "Vorn Kernel Mouse";
        std::string phys = "vorn-test/input0";
        std::uint16_t bus = 0x03; // BUS_USB
        std::uint32_t vendor = 0x1038;
        std::uint32_t product = 0x1702;
    };

    KernelHidDevice() : fd_(::open("/dev/uhid", O_RDWR | O_CLOEXEC)), error_(errno) {}
    ~KernelHidDevice()
    {
        destroy();
        if (fd_ >= 0) ::close(fd_);
    }
    KernelHidDevice(const KernelHidDevice&) = delete;
    KernelHidDevice& operator=(const KernelHidDevice&) = delete;

    bool opened() const { return fd_ >= 0; }
    int error() const { return error_; }

    bool create(const std::vector<std::uint8_t>& descriptor) { return create(descriptor, Identity{}); }
    bool create(const std::vector<std::uint8_t>& descriptor, const Identity& identity)
    {
        if (descriptor.size() > HID_MAX_DESCRIPTOR_SIZE) return false;
        uhid_event event{};
        event.type = UHID_CREATE2;
        std::strncpy(reinterpret_cast<char*>(event.u.create2.name), identity.name.c_str(), sizeof event.u.create2.name - 1);
        std::strncpy(reinterpret_cast<char*>(event.u.create2.phys), identity.phys.c_str(), sizeof event.u.create2.phys - 1);
        event.u.create2.rd_size = static_cast<__u16>(descriptor.size());
        event.u.create2.bus = identity.bus;
        event.u.create2.vendor = identity.vendor;
        event.u.create2.product = identity.product;
        std::memcpy(event.u.create2.rd_data, descriptor.data(), descriptor.size());
        created_ = put(event);
        return created_;
    }
    bool send(const std::vector<std::uint8_t>& report)
    {
        if (report.size() > UHID_DATA_MAX) return false;
        uhid_event event{};
        event.type = UHID_INPUT2;
        event.u.input2.size = static_cast<__u16>(report.size());
        std::memcpy(event.u.input2.data, report.data(), report.size());
        return put(event);
    }
    // The next event from the kernel, or none when nothing came within the time.
    std::optional<uhid_event> next(int timeoutMs)
    {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) <= 0 || !(waiting.revents & POLLIN)) return std::nullopt;
        uhid_event event{};
        if (::read(fd_, &event, sizeof event) <= 0) return std::nullopt;
        return event;
    }
    // The kernel waits for the answer to each set-report request it makes.
    bool answerSetReport(std::uint32_t requestID, std::uint16_t error = 0)
    {
        uhid_event event{};
        event.type = UHID_SET_REPORT_REPLY;
        event.u.set_report_reply.id = requestID;
        event.u.set_report_reply.err = error;
        return put(event);
    }
    bool answerGetReport(std::uint32_t requestID, std::uint16_t error)
    {
        uhid_event event{};
        event.type = UHID_GET_REPORT_REPLY;
        event.u.get_report_reply.id = requestID;
        event.u.get_report_reply.err = error;
        return put(event);
    }
    void destroy()
    {
        if (!created_) return;
        uhid_event event{};
        event.type = UHID_DESTROY;
        (void)put(event);
        created_ = false;
    }

private:
    bool put(const uhid_event& event) { return ::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event); }

    int fd_ = -1;
    int error_ = 0;
    bool created_ = false;
};

} // namespace vorn::test
