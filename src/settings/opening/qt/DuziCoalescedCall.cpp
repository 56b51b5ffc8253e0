#include "settings/opening/qt/DuziCoalescedCall.h"

#include <QMetaObject>
#include <QObject>

namespace vorn {

DuziCoalescedCall::DuziCoalescedCall(QObject* owner, std::function<void()> call) : owner_(owner), call_(std::move(call)) {}

void DuziCoalescedCall::request()
{
    if (pending_ || !owner_) return;
    pending_ = true;
    // The owner holds this object, so while the owner lives `this` does too.
    QPointer<QObject> owner = owner_;
    QMetaObject::invokeMethod(
        owner_,
        [this, owner] {
            if (!owner) return;
            pending_ = false;
            call_();
        },
        Qt::QueuedConnection);
}

} // namespace vorn
