#pragma once
// A swatch button showing a colour; a click opens the colour popover that edits it. The swatch never
// changes its colour itself: every pick goes to `onChange`, and the owner passes the stored colour
// back with setColor. Made by its owner as:
//     auto* swatch = new DuziColorSwatch(colour, [](Rgba picked) { ...store... }, parent);
// To assistive technology it is a button whose value is the colour's code and which says whether its
// popover is open; Space or Return opens it.

#include "base/Rgba.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QPointer>

#include <functional>

namespace vorn {


class DuziColorSwatch : public KitWidget, public KitAccessibleSource {
public:
    DuziColorSwatch(Rgba color, std::function<void(Rgba)> onChange, QWidget* parent = nullptr);
    ~DuziColorSwatch() override;

    // Called first on a click, before the popover opens.
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    // Shows a small rainbow disc instead of the colour: a swatch that stands for any colour.
    void setWheel(bool wheel);
    void setColor(const Rgba& color);
    Rgba color() const { return color_; }
    bool isOpen() const { return popover_ != nullptr; }
    DuziColourPopover* popover() const { return popover_; }
    void open();
    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    Rgba color_;
    std::function<void(Rgba)> onChange_;
    std::function<void()> onTap_;
    bool wheel_ = false;
    QPointer<DuziColourPopover> popover_;
};

} // namespace vorn
