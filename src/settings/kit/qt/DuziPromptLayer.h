#pragma once
// The overlay over the settings content that draws what the prompt center publishes: the glass menu
// next to the pointer or its control, and the glass dialog over a dimmed backdrop. With nothing
// published it hides and every click reaches the content. While a menu is open a click outside its
// card closes it and goes no further; a dialog's backdrop swallows clicks; Return confirms a dialog
// and Escape cancels it (when it can be cancelled) or closes the menu.

#include "base/Subscription.h"
#include "settings/kit/DuziPromptCenter.h"
#include "settings/kit/GlassDialogLayout.h"
#include "settings/kit/GlassMenuLayout.h"
#include "settings/kit/HoverLooks.h"
#include "settings/kit/qt/KitWidget.h"

#include <optional>

class QLineEdit;

namespace vorn {

class DuziPromptLayer : public KitWidget {
public:
    DuziPromptLayer(DuziPromptCenter& center, QWidget* parent);

    // Geometry in content units, for tests and the gallery.
    std::optional<QRectF> menuCardRect() const;
    std::optional<QRectF> dialogCardRect() const;
    std::optional<QRectF> confirmButtonRect() const;
    std::optional<QRectF> cancelButtonRect() const;
    QRectF menuRowRect(std::size_t index) const;
    QLineEdit* field() const { return field_; }
    bool menuLocked() const { return chosen_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DialogGeometry {
        QRectF card;
        QRectF icon;
        QRectF title;
        std::vector<QRectF> paragraphs;
        std::optional<QRectF> field;
        double firstDivider = -1;
        double secondDivider = 0;
        QRectF confirm;
        std::optional<QRectF> cancel;
    };

    void promptsChanged();
    std::optional<DialogGeometry> dialogGeometry() const;
    void paintMenu(QPainter& painter, const KitEnvironment& env);
    void paintDialog(QPainter& painter, const KitEnvironment& env);
    QPointF contentPoint(const QPointF& pixels) const;

    DuziPromptCenter& center_;
    Subscription menuSubscription_;
    Subscription dialogSubscription_;
    QLineEdit* field_;
    std::optional<Uuid> shownDialog_;
    std::optional<Uuid> shownMenu_;
    std::optional<Uuid> chosen_; // the entry chosen in the shown menu: the card is locked
    int hoveredRow_ = -1;
};

} // namespace vorn
