// Reading another window's selection through its Copy on a private Xvfb: the clipboard's owner and the
// window that copies are X clients of the test, each on a thread and a connection of its own.

#include <gtest/gtest.h>

#include "platform/x11/X11ClipboardCopy.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cstdint>
#include <cstring>
#include <thread>

namespace vorn {
namespace {

using namespace std::chrono_literals;
using Saved = X11ClipboardCopy::SavedTarget;

// A window that owns the clipboard now or on Ctrl+C and serves `offers` as they are.
class ServingWindow {
public:
    // Offers larger than `incrementBytes` (when not 0) are sent in pieces of that size, as large
    // clipboards are (ICCCM's INCR).
    ServingWindow(const std::string& displayName, std::vector<Saved> offers, bool ownsNow, bool copiesOnCtrlC,
                  bool answers = true, std::size_t incrementBytes = 0)
        : offers_(std::move(offers)), copies_(copiesOnCtrlC), answers_(answers), increment_(incrementBytes)
    {
        display_ = XOpenDisplay(displayName.c_str());
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask);
        XMapRaised(display_, window_);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        XSync(display_, False);
        if (ownsNow) {
            XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
            XSync(display_, False);
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~ServingWindow()
    {
        stop_ = true;
        thread_.join();
        XCloseDisplay(display_);
    }

    void focus()
    {
        std::lock_guard lock(mutex_);
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }
    Window window() const { return window_; }
    bool lost() const { return lost_; }
    bool copied() const { return copied_; }

private:
    void serve()
    {
        while (!stop_) {
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&ready, 1, 20);
            std::lock_guard lock(mutex_);
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                // Ctrl+C alone, as file managers bind it: Ctrl+Alt+C is another command.
                if (event.type == KeyPress && copies_ && XLookupKeysym(&event.xkey, 0) == XK_c
                    && (event.xkey.state & (ControlMask | ShiftMask | Mod1Mask | Mod4Mask)) == ControlMask) {
                    XSetSelectionOwner(display_, clipboard_, window_, event.xkey.time);
                    copied_ = true;
                } else if (event.type == SelectionClear) {
                    lost_ = true;
                } else if (event.type == SelectionRequest && answers_) {
                    answer(event.xselectionrequest);
                } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete && sending_
                           && event.xproperty.window == sending_->window && event.xproperty.atom == sending_->property) {
                    sendPiece();
                }
            }
        }
    }

    void answer(const XSelectionRequestEvent& request)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = request.property;
        if (request.target == XInternAtom(display_, "TARGETS", False)) {
            std::vector<long> list{static_cast<long>(request.target)};
            for (const Saved& offer : offers_) list.push_back(static_cast<long>(XInternAtom(display_, offer.name.c_str(), False)));
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        } else {
            reply.xselection.property = None;
            for (const Saved& offer : offers_) {
                if (XInternAtom(display_, offer.name.c_str(), False) != request.target) continue;
                const Atom type = XInternAtom(display_, offer.type.c_str(), False);
                if (increment_ && offer.format == 8 && offer.bytes.size() > increment_) {
                    // The size first, typed INCR; each deletion by the reader asks for the next piece.
                    sending_ = Sending{request.requestor, request.property, type, offer.bytes, 0};
                    XSelectInput(display_, request.requestor, PropertyChangeMask);
                    const long size = static_cast<long>(offer.bytes.size());
                    XChangeProperty(display_, request.requestor, request.property, XInternAtom(display_, "INCR", False),
                                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
                } else if (offer.format == 32) {
                    std::vector<long> values;
                    for (std::size_t at = 0; at + 4 <= offer.bytes.size(); at += 4) {
                        std::uint32_t value;
                        std::memcpy(&value, offer.bytes.data() + at, 4);
                        values.push_back(static_cast<long>(value));
                    }
                    XChangeProperty(display_, request.requestor, request.property, type, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
                } else {
                    XChangeProperty(display_, request.requestor, request.property, type, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(offer.bytes.data()),
                                    static_cast<int>(offer.bytes.size()));
                }
                reply.xselection.property = request.property;
            }
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    void sendPiece()
    {
        const std::size_t size = std::min(increment_, sending_->bytes.size() - sending_->sent);
        XChangeProperty(display_, sending_->window, sending_->property, sending_->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(sending_->bytes.data() + sending_->sent), static_cast<int>(size));
        sending_->sent += size;
        if (size == 0) {
            XSelectInput(display_, sending_->window, NoEventMask);
            sending_.reset();
            ++incrementalSends_;
        }
        XFlush(display_);
    }

    struct Sending {
        Window window;
        Atom property;
        Atom type;
        std::string bytes;
        std::size_t sent;
    };

public:
    int incrementalSends() const { return incrementalSends_; }

private:
    std::vector<Saved> offers_;
    bool copies_;
    bool answers_;
    std::size_t increment_;
    std::optional<Sending> sending_;
    std::atomic<int> incrementalSends_{0};
    Display* display_;
    Window window_;
    Atom clipboard_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> lost_{false};
    std::atomic<bool> copied_{false};
    std::thread thread_;
};

// What the clipboard gives for one target, read the way any program pastes; none when refused.
std::optional<Saved> paste(Display* display, const std::string& target)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "TEST_PASTE", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, target.c_str(), False),
                      property, window, CurrentTime);
    XFlush(display);
    std::optional<Saved> pasted;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        if (event.xselection.property == None) break;
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items, &after, &data);
        char* typeName = XGetAtomName(display, type);
        Saved saved{target, typeName ? typeName : "", format, {}};
        if (typeName) XFree(typeName);
        for (unsigned long i = 0; i < items; ++i) {
            if (format == 32) {
                const auto value = static_cast<std::uint32_t>(reinterpret_cast<long*>(data)[i]);
                saved.bytes.append(reinterpret_cast<const char*>(&value), 4);
            } else {
                saved.bytes.push_back(static_cast<char>(data[i]));
            }
        }
        if (data) XFree(data);
        pasted = saved;
        break;
    }
    XDestroyWindow(display, window);
    return pasted;
}

std::string uint32s(std::initializer_list<std::uint32_t> values)
{
    std::string bytes;
    for (std::uint32_t value : values) bytes.append(reinterpret_cast<const char*>(&value), 4);
    return bytes;
}

class X11ClipboardCopyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        display = XOpenDisplay(server.displayName().c_str());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        if (display) XCloseDisplay(display);
    }
    Window owner() { return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)); }

    test::XvfbServer server;
    Display* display = nullptr;
    const std::vector<std::string> wanted{"text/uri-list", "x-special/gnome-copied-files"};
    const Saved uriList{"text/uri-list", "text/uri-list", 8, "file:///w/a%20b\r\nfile:///w/c\r\n"};
};

TEST_F(X11ClipboardCopyFixture, ReadsTheCopyAndPutsEveryTargetBackByteForByte)
{
    std::string picture(300 * 1024, '\0');
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7 % 256);
    const std::vector<Saved> before{
        {"UTF8_STRING", "UTF8_STRING", 8, "h\xC3\xA9llo\nworld"},
        {"image/png", "image/png", 8, picture},
        {"application/x-vorn-numbers", "CARDINAL", 32, uint32s({1, 0xFFFFFFFFu, 7})},
        {"text/html", "text/html", 8, ""},
    };
    ServingWindow original(server.displayName(), before, true, false);
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();

    X11ClipboardCopy copier(server.displayName());
    const CopiedSelection copy = copier.copySelection(wanted, 2000ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::copied) << copy.reason;
    EXPECT_EQ(copy.target, "text/uri-list");
    EXPECT_EQ(copy.data, uriList.bytes);
    EXPECT_TRUE(fileManager.copied());
    EXPECT_TRUE(copier.keeping());

    // A paste now gives what was there before, in every form it was offered.
    EXPECT_NE(owner(), fileManager.window());
    for (const Saved& target : before) {
        SCOPED_TRACE(target.name);
        const auto pasted = paste(display, target.name);
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->type, target.type);
        EXPECT_EQ(pasted->format, target.format);
        EXPECT_EQ(pasted->bytes, target.bytes);
    }
    EXPECT_FALSE(paste(display, "text/uri-list")) << "the copied files stay off the clipboard";

    // Text put on the clipboard right after wins over the keeper that just put it back.
    ASSERT_TRUE(copier.putText("/w/a b\n/w/c"));
    EXPECT_EQ(paste(display, "UTF8_STRING")->bytes, "/w/a b\n/w/c");
    EXPECT_EQ(paste(display, "STRING")->bytes, "/w/a b\n/w/c");
    EXPECT_FALSE(paste(display, "image/png")) << "nothing of the person's clipboard is mixed in";

    // Another copy takes the clipboard from the keeper, which then stops serving.
    ServingWindow later(server.displayName(), {{"UTF8_STRING", "UTF8_STRING", 8, "new"}}, true, false);
    for (int i = 0; i < 100 && copier.keeping(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(copier.keeping());
    EXPECT_EQ(paste(display, "UTF8_STRING")->bytes, "new");
}

TEST_F(X11ClipboardCopyFixture, AClipboardSentInPiecesIsSavedWhole)
{
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + ' ';
    const Saved large{"UTF8_STRING", "UTF8_STRING", 8, text};
    ServingWindow original(server.displayName(), {large}, true, false, true, 4096);
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();
    X11ClipboardCopy copier(server.displayName());
    const CopiedSelection copy = copier.copySelection(wanted, 2000ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::copied) << copy.reason;
    EXPECT_EQ(original.incrementalSends(), 1);
    EXPECT_EQ(paste(display, "UTF8_STRING")->bytes, text);
}

TEST_F(X11ClipboardCopyFixture, AModifierStillHeldIsLiftedForTheCopyAndHeldAgainAfter)
{
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    XTestFakeKeyEvent(display, alt, True, CurrentTime);
    XSync(display, False);
    X11ClipboardCopy copier(server.displayName());
    const CopiedSelection copy = copier.copySelection(wanted, 2000ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::copied) << copy.reason;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    EXPECT_TRUE(keys[alt / 8] & (1 << (alt % 8))) << "Alt is down again, as the finger holds it";
    XTestFakeKeyEvent(display, alt, False, CurrentTime);
    XSync(display, False);
}

TEST_F(X11ClipboardCopyFixture, AnEmptyClipboardStaysEmpty)
{
    ASSERT_EQ(owner(), static_cast<Window>(None));
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();
    X11ClipboardCopy copier(server.displayName());
    const CopiedSelection copy = copier.copySelection(wanted, 2000ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::copied) << copy.reason;
    EXPECT_EQ(copy.data, uriList.bytes);
    EXPECT_EQ(owner(), static_cast<Window>(None));
    EXPECT_FALSE(copier.keeping());
}

TEST_F(X11ClipboardCopyFixture, AWindowThatCopiesNothingOrNoFilesLeavesTheClipboardAlone)
{
    const Saved text{"UTF8_STRING", "UTF8_STRING", 8, "kept"};
    ServingWindow original(server.displayName(), {text}, true, false);

    // Nothing selected: the window ignores Ctrl+C and the owner keeps the clipboard untouched.
    ServingWindow silent(server.displayName(), {uriList}, false, false);
    silent.focus();
    X11ClipboardCopy copier(server.displayName());
    const auto started = std::chrono::steady_clock::now();
    CopiedSelection copy = copier.copySelection(wanted, 300ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::noAnswer);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(owner(), original.window());
    EXPECT_FALSE(original.lost());

    // A window whose copy is text, not files: no answer, and the text before is back.
    ServingWindow editor(server.displayName(), {{"UTF8_STRING", "UTF8_STRING", 8, "copied words"}}, false, true);
    editor.focus();
    copy = copier.copySelection(wanted, 2000ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::noAnswer);
    EXPECT_FALSE(copy.reason.empty());
    EXPECT_EQ(paste(display, "UTF8_STRING")->bytes, "kept");
}

TEST_F(X11ClipboardCopyFixture, AClipboardThatCannotBeSavedWholeIsNotTouched)
{
    // More than the saved clipboard may hold: no Copy is sent at all.
    const Saved huge{"image/png", "image/png", 8, std::string(64 * 1024 + 1, 'x')};
    ServingWindow original(server.displayName(), {huge}, true, false);
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();
    X11ClipboardCopy copier(server.displayName(), 64 * 1024);
    const CopiedSelection copy = copier.copySelection(wanted, 500ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::notSaved);
    EXPECT_FALSE(fileManager.copied());
    EXPECT_EQ(owner(), original.window());
}

TEST_F(X11ClipboardCopyFixture, AnOwnerThatDoesNotAnswerHoldsNothingUpAndKeepsItsClipboard)
{
    ServingWindow mute(server.displayName(), {{"UTF8_STRING", "UTF8_STRING", 8, "kept"}}, true, false, false);
    ServingWindow fileManager(server.displayName(), {uriList}, false, true);
    fileManager.focus();
    X11ClipboardCopy copier(server.displayName());
    const auto started = std::chrono::steady_clock::now();
    const CopiedSelection copy = copier.copySelection(wanted, 500ms);
    EXPECT_EQ(copy.outcome, CopiedSelection::Outcome::notSaved);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(X11ClipboardCopy::savingMilliseconds + 500));
    EXPECT_FALSE(fileManager.copied());
    EXPECT_EQ(owner(), mute.window());
}

TEST(X11ClipboardCopyWithoutDisplay, SaysSo)
{
    X11ClipboardCopy copier(":9999");
    EXPECT_EQ(copier.copySelection({"text/uri-list"}, 100ms).outcome, CopiedSelection::Outcome::noDisplay);
}

} // namespace
} // namespace vorn
