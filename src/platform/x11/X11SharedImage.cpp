/*
 * Reads a drawable's pixels through a System V memory segment that the X server writes into. read
 * returns an image that points into the segment and stays valid until release, the next read or
 * destruction. The segment is kept for later reads and replaced only when a larger one is needed.
 * A null result means the caller must fetch the pixels in another way.
 */
#include "platform/x11/X11SharedImage.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace vorn {

struct X11SharedImage::Segment {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
};

X11SharedImage::X11SharedImage(X11Connection& connection) : connection_(connection) {}

X11SharedImage::~X11SharedImage()
{
    release();
    detach();
}

// The server is asked once; reserve can later turn the answer to no for good.
bool X11SharedImage::available()
{
    if (state_ == 0) state_ = connection_.display() && XShmQueryExtension(connection_.display()) ? 1 : -1;
    return state_ > 0;
}

// An image in use must be released first, since its data lies in this memory.
void X11SharedImage::detach()
{
    if (!segment_) return;
    if (Display* display = connection_.display()) {
        X11Connection::ErrorTrap trap(connection_, true);
        XShmDetach(display, &segment_->info);
    }
    shmdt(segment_->info.shmaddr);
    delete segment_;
    segment_ = nullptr;
}

// A smaller request reuses the segment; a larger one replaces it without keeping the contents.
bool X11SharedImage::reserve(std::size_t bytes)
{
    if (segment_ && segment_->bytes >= bytes) return true;
    detach();
    auto segment = new Segment;
    segment->bytes = bytes;
    // Readable and writable by us alone; marked for removal as soon as both sides have it attached,
    // so it cannot outlive the program.
    segment->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment->info.shmid < 0) {
        delete segment;
        return false;
    }
    void* address = shmat(segment->info.shmid, nullptr, 0);
    // shmat reports failure as -1, not as null.
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        delete segment;
        return false;
    }
    segment->info.shmaddr = static_cast<char*>(address);
    segment->info.readOnly = False;
    bool attached = false;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        // XShmAttach only sends a request; a refusal by the server arrives as an X error, so the
        // trap decides.
        attached = XShmAttach(connection_.display(), &segment->info) && !trap.failed();
    }
    // This must follow the attach attempt, as a removed segment may not accept new attachments. It
    // also runs on failure, so that nothing is left behind.
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        // A server on another machine sees none of our memory: read through the socket from now on.
        shmdt(segment->info.shmaddr);
        delete segment;
        state_ = -1;
        return false;
    }
    segment_ = segment;
    return true;
}

XImage* X11SharedImage::read(unsigned long drawable, void* visual, int depth, int x, int y, int width, int height)
{
    release();
    Display* display = connection_.display();
    if (!available() || !display || width <= 0 || height <= 0) return nullptr;
    // The image is made without memory first, because its row length decides the segment's size:
    // 100 by 50 pixels with 400 bytes a row need 20000 bytes. The empty segment info is replaced
    // below.
    XShmSegmentInfo probe{};
    XImage* image = XShmCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap, nullptr, &probe,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    if (!reserve(bytes)) {
        XDestroyImage(image);
        return nullptr;
    }
    image->data = segment_->info.shmaddr;
    image->obdata = reinterpret_cast<char*>(&segment_->info);
    bool ok = false;
    {
        X11Connection::ErrorTrap trap(connection_, true);
        ok = XShmGetImage(display, drawable, image, x, y, AllPlanes) && !trap.failed();
    }
    // Stored before the check, so that release cleans up after a failed read too.
    image_ = image;
    if (!ok) {
        release();
        return nullptr;
    }
    return image;
}

void X11SharedImage::release()
{
    if (!image_) return;
    // Clears the bytes this image covered, so the screen's contents do not linger in the segment.
    if (segment_) std::memset(segment_->info.shmaddr, 0, static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height));
    image_->data = nullptr; // the segment's memory, not the image's own
    XDestroyImage(image_);
    image_ = nullptr;
}

} // namespace vorn
