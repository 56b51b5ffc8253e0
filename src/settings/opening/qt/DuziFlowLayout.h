#pragma once
// A layout that places its items left to right at their ideal sizes and wraps them onto further lines
// when the width runs out, each centred on its line. It reports the width of its widest line.

#include <QLayout>

#include <vector>

namespace vorn {

class DuziFlowLayout : public QLayout {
public:
    // Spacing and line spacing in content units.
    DuziFlowLayout(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~DuziFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize arranged(int width, const QRect* place) const;

    double spacing_;
    double lineSpacing_;
    std::vector<QLayoutItem*> items_;
};

} // namespace vorn
