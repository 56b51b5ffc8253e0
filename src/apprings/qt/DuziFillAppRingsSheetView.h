#pragma once
// The fill app rings sheet drawn over the settings ring page: header with "Done", one line per app
// with its icon, status and control, and the footer's summary and fill button. Its question goes to
// the settings window's glass dialogs. Every rule is DuziFillAppRingsSheet's; the view reads the rows
// again whenever the page calls refresh (the controller published).

#include "apprings/DuziFillAppRingsSheet.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vorn {

class DuziPromptCenter;
class DuziKitLabel;
class VDButton;

class DuziFillAppRingsSheetView : public KitWidget {
public:
    // `host.ask` is filled in here: the question becomes a glass dialog of `prompts`.
    DuziFillAppRingsSheetView(Uuid duziID, double width, DuziFillSheetHost host, DuziPromptCenter& prompts,
                              std::function<void()> onClose, std::function<void(const Uuid&)> onShow,
                              std::function<QImage(const std::string& path)> appIcon, QWidget* parent = nullptr);

    void refresh();
    DuziFillAppRingsSheet& model() { return *model_; }
    VDButton* doneButton() const { return done_; }
    VDButton* fillAllButton() const { return fillAll_; }
    // One per row: the row's "Fill" button, or none.
    const std::vector<VDButton*>& rowButtons() const { return rowButtons_; }
    QString summaryText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    std::unique_ptr<DuziFillAppRingsSheet> model_;
    double width_;
    std::function<QImage(const std::string&)> appIcon_;
    VDButton* done_;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    DuziKitLabel* emptyText_ = nullptr;
    DuziKitLabel* summary_ = nullptr;
    VDButton* fillAll_ = nullptr;
    std::vector<VDButton*> rowButtons_;
    double listHeight_ = 0;
    bool refreshQueued_ = false;
};

} // namespace vorn
