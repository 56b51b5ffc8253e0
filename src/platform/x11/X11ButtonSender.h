#pragma once
// Synthetic mouse buttons with XTest on the program's X connection. Each event is written to the
// sent-button record first, where the mouse-button tap recognises it as the program's own.

#include "platform/MouseButtonSender.h"
#include "platform/SentKeyLedger.h"
#include "platform/x11/X11Connection.h"

namespace vorn {

class X11ButtonSender final : public MouseButtonSender {
public:
    // `ledger` may be null when no tap needs to recognise the events.
    X11ButtonSender(X11Connection& connection, SentKeyLedger* ledger);
    bool send(std::int64_t button, bool press) override;

private:
    X11Connection& connection_;
    SentKeyLedger* ledger_;
    bool hasXTest_ = false;
};

} // namespace vorn
