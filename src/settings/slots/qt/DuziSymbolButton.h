#pragma once
// The round button that shows a symbol and opens the symbol picker over the settings page. It never
// changes its symbol itself: the owner stores the choice and hands the button the new one. Without a
// popout presenter (outside the settings window) it does nothing.

#include "kit/qt/KitWidget.h"
#include "settings/slots/qt/DuziSlotViewHosts.h"

#include <functional>
#include <string>

namespace vorn {

class Scheduler;

class DuziSymbolButton : public KitWidget {
public:
    DuziSymbolButton(std::string selection, std::function<void(const std::string&)> onSelect,
                     std::function<void(std::optional<std::pair<std::string, DuziPopoutFactory>>)> presentPopout,
                     QWidget* parent = nullptr);

    void setSelection(std::string selection);
    // Times the sheet's scroll indicator; none: the sheet scrolls without one.
    void setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }
    const std::string& selection() const { return selection_; }
    // The name drawn: the selection, or "square.grid.2x2" when it is empty.
    std::string shownSymbol() const;
    void press();

    QSize sizeHint() const override { return pixels(28, 28); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string selection_;
    std::function<void(const std::string&)> onSelect_;
    std::function<void(std::optional<std::pair<std::string, DuziPopoutFactory>>)> presentPopout_;
    Scheduler* scheduler_ = nullptr;
};

// The popout factory of a symbol picker: the sheet for a selection, reporting to the handlers, in the
// frame that casts its shadow. `scheduler` times the grid's scroll indicator (none: no indicator).
DuziPopoutFactory symbolPickerPopout(std::string selection, std::function<void(const std::string&)> onPick,
                                     std::function<void()> onClose, Scheduler* scheduler = nullptr);

} // namespace vorn
