#pragma once
// Many requests in one turn of the event loop become one call on the next turn: a card that hears
// several changes at once rebuilds once. Nothing runs once the owner is gone.

#include <QPointer>

#include <functional>

class QObject;

namespace vorn {

class DuziCoalescedCall {
public:
    DuziCoalescedCall(QObject* owner, std::function<void()> call);

    void request();

private:
    QPointer<QObject> owner_;
    std::function<void()> call_;
    bool pending_ = false;
};

} // namespace vorn
