#pragma once
// A udev test bed with simulated HID devices: sysfs attributes and udev properties of a `hid`
// device and its `hidraw` node, add and remove uevents, and a /dev node that the test serves
// itself through a pseudo-terminal in raw mode (a byte stream both ways: what the test writes the
// program reads, what the program writes the test reads). The process must run under the test
// bed's preload library (umockdev-wrapper); programs started from it inherit the environment.

#include <cstdint>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace vorn::test {

struct SimulatedHid {
    std::string name;          // hidraw0
    std::string product;       // HID_NAME
    std::uint32_t bus = 3;     // USB
    std::uint32_t vendor = 0;
    std::uint32_t productID = 0;
    std::string phys;          // HID_PHYS
    std::string uniq;          // HID_UNIQ
    std::vector<std::uint8_t> descriptor;
};

class HidTestbed {
public:
    HidTestbed();
    ~HidTestbed();
    HidTestbed(const HidTestbed&) = delete;
    HidTestbed& operator=(const HidTestbed&) = delete;

    // True when this process runs under the test bed's preload library.
    static bool active();
    std::string root() const;

    // Adds the device (its hid parent and hidraw node), which the bed announces with an "add"
    // uevent; `announceAgain` sends a second one, as a repeated event. Returns the test's end of the
    // device's /dev node, or -1.
    int add(const SimulatedHid& device, bool announceAgain = false);
    void remove(const std::string& name, bool announce = true);
    int fd(const std::string& name) const;

    // Writes bytes to the node's stream as the device would send them.
    bool send(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // What the program wrote to the node within `timeoutMs`, at most `count` bytes.
    std::vector<std::uint8_t> receive(const std::string& name, std::size_t count, int timeoutMs);

private:
    struct Node {
        std::string name;
        std::string syspath;
        std::string hidSyspath;
        int master = -1;
        int slave = -1;
    };
    UMockdevTestbed* bed_ = nullptr;
    std::vector<Node> nodes_;
    int next_ = 1;
};

} // namespace vorn::test
