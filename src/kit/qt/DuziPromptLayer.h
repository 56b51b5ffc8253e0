#pragma once
// The overlay over the settings content that draws what the prompt center publishes: the glass menu
// next to the pointer or its control, and the glass dialog over a dimmed backdrop. With nothing
// published it hides and every click reaches the content. While a menu is open a click outside its
// card closes it and goes no further; a dialog's backdrop swallows clicks; Return confirms a dialog
// and Escape cancels it (when it can be cancelled) or closes the menu. Prompts fade in and out (menus
// over 0.14 s, dialogs over 0.16 s; a closing prompt fades on a picture of its last frame that takes
// no clicks), and a menu row's highlight eases over 0.1 s. A new dialog enters over 0.22 s (ease-out):
// its header rises 6 and its body 8 into place as they become opaque, and its card grows from 0.98.
// The dialog's buttons are the kit's faces (a pill to cancel, the popout primary to confirm) with
// their hover, press and disabled looks.

#include "base/Subscription.h"
#include "kit/DuziPromptCenter.h"
#include "kit/GlassDialogLayout.h"
#include "kit/GlassMenuLayout.h"
#include "kit/HoverLooks.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QImage>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace vorn {

class DuziEditField;

// To assistive technology the layer is the shown menu (its rows menu items) or the shown dialog (its
// buttons and field). The keyboard moves through a menu's rows with the arrows and chooses with Space
// or Return; when the prompt closes, the focus goes back where it was.
class DuziPromptLayer : public KitWidget, public KitAccessibleSource {
public:
    DuziPromptLayer(DuziPromptCenter& center, QWidget* parent);

    // Geometry in content units, for tests and the gallery.
    std::optional<QRectF> menuCardRect() const;
    std::optional<QRectF> dialogCardRect() const;
    std::optional<QRectF> confirmButtonRect() const;
    std::optional<QRectF> cancelButtonRect() const;
    QRectF menuRowRect(std::size_t index) const;
    QLineEdit* field() const;
    DuziEditField* editField() const { return field_; }
    // How far the shown menu and dialog have faded in, 0…1.
    double menuPresence() const;
    double dialogPresence() const;
    bool menuLocked() const { return chosen_.has_value(); }
    // How far the shown dialog's entrance has gone, 0…1.
    double dialogEntrance() const;
    // The shown dialog's message paragraphs, in content units.
    std::vector<QRectF> dialogParagraphRects() const;
    // The dialog as the layer drew it last, before the fade that lays it over the content.
    const QImage& dialogPicture() const { return dialogFrame_; }
    // The menu row the pointer or the keyboard is on, or -1.
    int highlightedRow() const { return hoveredRow_; }

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool keyActivate() override;
    bool keyMove(int dx, int dy) override;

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
    void highlightRow(int row);
    void chooseRow(std::size_t index);
    void confirmDialog();
    // Leaves a fading picture of the closing menu's or dialog's last frame behind.
    void fadeOut(bool menu, bool dialog);
    std::optional<DialogGeometry> dialogGeometry() const;
    void paintMenu(QPainter& painter, const KitEnvironment& env);
    void paintDialog(QPainter& painter, const KitEnvironment& env);
    enum class DialogButton { none, confirm, cancel };
    DialogButton dialogButtonAt(const QPointF& contentPoint) const;
    void hoverDialogButton(DialogButton button);
    // The field follows the body's entrance (offset and opacity), as the body is drawn by the layer.
    void placeField(double entrance);
    QPointF contentPoint(const QPointF& pixels) const;

    DuziPromptCenter& center_;
    Subscription menuSubscription_;
    Subscription dialogSubscription_;
    DuziEditField* field_;
    std::string fieldText_;
    std::optional<Uuid> shownDialog_;
    std::optional<Uuid> shownMenu_;
    std::optional<Uuid> chosen_; // the entry chosen in the shown menu: the card is locked
    int hoveredRow_ = -1;
    std::vector<Animated<double>> rowLight_; // per row of the shown menu
    Animated<double> menuPresence_{0.0};
    Animated<double> dialogPresence_{0.0};
    Animated<double> dialogEntrance_{1.0};
    DialogButton hoveredButton_ = DialogButton::none;
    DialogButton pressedButton_ = DialogButton::none;
    Animated<double> confirmHover_{0.0};
    Animated<double> cancelHover_{0.0};
    // What the layer drew last of the menu and of the dialog, for their fade-outs.
    QImage menuFrame_;
    QImage dialogFrame_;
    QPointer<QWidget> focusBefore_; // where the keyboard was when the prompt opened
};

} // namespace vorn
