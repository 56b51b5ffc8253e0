#pragma once
// The tray card's content, painted as one widget: the brand header with the first ring and its
// shortcut, the waiting update, "Show the ring", the Search and keyboard-lock tiles, the look section
// (the window's scheme and material, the rings' palette and material), the plain rows and the version
// line, on a glass card 340 wide with transparent margins for its shadow. It shows the models'
// highlight and focus, moves them as the pointer moves, and reports choices; it runs no command.
// A chosen look segment's thumb slides there on a spring (0.22 s, damping 0.85); a look changed
// elsewhere moves the thumb at once. The show row's run arrow turns over 0.2 s (ease-out).

#include "base/Subscription.h"
#include "menubar/DuziStatusMenu.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

#include <QRectF>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class VornInterface;

class DuziStatusMenuView : public KitWidget {
public:
    static constexpr double cardWidth = 340;

    struct Services {
        DuziStatusMenu& menu;
        VornInterface& interface;
        // Edits the rings' look (the global look and every ring's own look).
        std::function<void(std::function<void(DuziAppearance&)>)> editLook;
        QString versionText; // "Version 1.4"; empty when the version is unknown
    };

    DuziStatusMenuView(Services services, QWidget* parent = nullptr);
    ~DuziStatusMenuView() override;

    QSize sizeHint() const override;
    // Where things are, in widget coordinates (for tests and the key handling's neighbours).
    std::optional<QRectF> rowRect(DuziStatusMenuModel::Row row) const;
    std::optional<QRectF> tileRect(int tile) const;
    // The look section's segments: line 0 "App", 1 the rings; control 0 scheme, 1 material.
    std::optional<QRectF> segmentRect(int line, int control, int segment) const;
    // The segment a look control has chosen now (none: its look is mixed or unknown, or no such control).
    std::optional<int> selectedSegment(int line, int control) const;
    // Where a control's thumb stands now, in segments from the first (none: no segment selected).
    std::optional<double> thumbPosition(int line, int control) const;
    // How far the show row's arrow has turned active, 0…1.
    double arrowActive() const;
    // The highlight and tile focus it shows (assistive technology follows the keyboard's).
    DuziStatusMenuModel& menuModel() const { return services_.menu.model; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Kind { header, row, tiles, divider, looks, version };
    struct Item {
        Kind kind;
        std::optional<DuziStatusMenuModel::Row> row;
        QRectF rect; // the item's band, card-wide
    };
    void layoutItems();
    void hoverAt(const QPointF& point);
    void chooseSegment(int line, int control, int segment);
    // The selected segment of each look control, as the window look and the look model say now.
    std::array<std::optional<int>, 4> selectedSegments() const;
    void highlightChanged();
    std::optional<DuziStatusMenuModel::Row> rowAt(const QPointF& point) const;
    std::optional<int> tileAt(const QPointF& point) const;

    void paintHeader(QPainter& p, const QRectF& band, bool dark) const;
    void paintPrimary(QPainter& p, const QRectF& band, bool dark) const;
    void paintUpdate(QPainter& p, const QRectF& band, bool dark) const;
    void paintPlain(QPainter& p, const QRectF& band, DuziStatusMenuModel::Row row, bool dark) const;
    void paintTiles(QPainter& p, const QRectF& band, bool dark) const;
    void paintLooks(QPainter& p, const QRectF& band, bool dark) const;

    Services services_;
    std::vector<Item> items_;
    QRectF card_;
    std::optional<DuziStatusMenuModel::Row> pointerRow_;
    std::optional<int> pointerTile_;
    std::vector<Subscription> subscriptions_;
    struct Thumb {
        std::optional<int> at; // the segment it stands on or travels to
        Animated<double> position{0.0};
    };
    // Follow the selection at paint time, so a look changed elsewhere moves them at once.
    mutable std::array<Thumb, 4> thumbs_;
    bool arrowLit_ = false;
    Animated<double> arrowActive_{0.0};
};

} // namespace vorn
