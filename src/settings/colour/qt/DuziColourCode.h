#pragma once
// The bottom row of every colour popover: a small swatch, the colour's code "#RRGGBB" to edit or paste
// into (red while a submitted text is not a colour), and a button that copies the code. The button is
// a Tab stop after the field and a button of its own to assistive technology ("Copy colour code").

#include "settings/colour/ColourCodeModel.h"
#include "kit/qt/KitWidget.h"

#include <memory>

class QLineEdit;

namespace vorn {

class DuziColourCode : public KitWidget {
public:
    explicit DuziColourCode(Binding<Rgba> colour, QWidget* parent = nullptr);
    ~DuziColourCode() override;

    ColourCodeModel& model() { return *model_; }
    QLineEdit* field() const { return field_; }
    QWidget* copyButton() const { return copyButton_; }
    // Follows a colour changed elsewhere (the wheel, the strip, the owner).
    void refresh();
    void copy();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModel();
    QRectF copyRect() const;
    std::unique_ptr<ColourCodeModel> model_;
    QLineEdit* field_;
    QWidget* copyButton_;
    bool writing_ = false;
};

} // namespace vorn
