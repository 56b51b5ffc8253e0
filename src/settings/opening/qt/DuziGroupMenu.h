#pragma once
// The ring menu of the opening headers: a capsule with the ring's symbol, its name (cut past 28
// characters) and the up-and-down chevrons; a click opens the glass menu of the rings below it.

#include "settings/opening/DuziGroupMenuModel.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziPromptCenter;

class DuziGroupMenu : public KitWidget, public KitAccessibleSource {
public:
    DuziGroupMenu(DuziGroupMenuModel model, DuziPromptCenter* prompts, QWidget* parent = nullptr);
    const DuziGroupMenuModel& model() const { return model_; }
    void open();
    QSize sizeHint() const override;

    // A menu button to assistive technology, its value the ring being set; press opens the menu.
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    QFont nameFont() const;
    QString title() const;

    DuziGroupMenuModel model_;
    DuziPromptCenter* prompts_;
};

} // namespace vorn
