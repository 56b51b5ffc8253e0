#pragma once
// A key combination drawn as a row of raised key caps, one cap per key: "Ctrl+Alt+Space" is the
// three caps Ctrl, Alt, Space. One accessible element named by the whole combination.

#include "kit/qt/KitWidget.h"

#include <string>
#include <vector>

namespace vorn {

class DuziKeyCaps : public KitWidget {
public:
    static constexpr double capHeight = 28;
    static constexpr double capSpacing = 6;
    static constexpr double capPadding = 8;
    static constexpr double minCapWidth = 14;
    static constexpr double baseDrop = 3;

    explicit DuziKeyCaps(const std::string& combination, QWidget* parent = nullptr);
    void setCombination(const std::string& combination);
    const std::vector<std::string>& caps() const { return caps_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont capFont() const;
    std::vector<double> capWidths() const;

    std::vector<std::string> caps_;
};

} // namespace vorn
