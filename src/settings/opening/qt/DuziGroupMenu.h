#pragma once
// The ring menu of the opening headers: a capsule with the ring's symbol, its name (cut past 28
// characters) and the up-and-down chevrons; a click opens the glass menu of the rings below it.

#include "settings/opening/DuziGroupMenuModel.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziPromptCenter;

class DuziGroupMenu : public KitWidget {
public:
    DuziGroupMenu(DuziGroupMenuModel model, DuziPromptCenter* prompts, QWidget* parent = nullptr);
    const DuziGroupMenuModel& model() const { return model_; }
    void open();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont nameFont() const;
    QString title() const;

    DuziGroupMenuModel model_;
    DuziPromptCenter* prompts_;
};

} // namespace vorn
