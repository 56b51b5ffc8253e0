#pragma once
// A line or paragraph of text in the settings window's fonts and greys: one grey for the dark scheme
// and one for the light, an optional monospaced face, middle truncation or word wrapping. Its size
// follows its text; wrapped text takes the width it is given and reports the height that needs.

#include "kit/qt/KitWidget.h"

#include <QFont>
#include <QString>

namespace vorn {

class DuziKitLabel : public KitWidget {
public:
    DuziKitLabel(QString text, double size, int weight, int darkGrey, int lightGrey, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setWraps(bool wraps);
    void setMonospaced(bool monospaced);
    void setLetterSpacing(double spacing);
    void setAlignment(Qt::Alignment alignment);
    // At most this wide (content units); longer single lines are truncated in the middle.
    void setMaximumContentWidth(double width);

    QFont labelFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    double size_;
    int weight_;
    int darkGrey_;
    int lightGrey_;
    bool wraps_ = false;
    bool monospaced_ = false;
    double letterSpacing_ = 0;
    double maximumWidth_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace vorn
