#pragma once
// The sub-tab bar under a page header: a capsule well of tabs, the selected one a solid ink pill.
// The first tab may carry the ring's symbol (or the edited app's icon), be renamed (double click or
// its menu) and offer "Back to your ring"; with information its dot shows the text while hovered.
// Switching never animates. From the keyboard the bar is one Tab stop: the arrows move a focus ring
// from tab to tab, Space and Return choose the tab it is on.

#include "settings/general/VDTabBarRules.h"
#include "settings/general/qt/VDTabInfoBubble.h"
#include "kit/ControlModels.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

#include <QPointer>
#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>

#include <vector>

namespace vorn {

class DuziPromptCenter;

class VDTabBarView : public KitWidget {
public:
    struct Options {
        std::optional<int> renamable;
        std::function<void(const std::string&)> onRename;
        std::optional<QString> leadingSymbol;
        // Drawn before the first title in its own colours, in place of the symbol: the edited app's icon.
        QImage leadingIcon;
        std::optional<VDTabInfo> info;
        std::function<void()> onLeave;
    };

    VDTabBarView(QStringList titles, Binding<int> selection, Options options, DuziPromptCenter& prompts,
                 QWidget* parent = nullptr);
    ~VDTabBarView() override;

    QSize sizeHint() const override;
    // The ring's symbol before the first title; a ring given another symbol shows it at once.
    std::optional<QString> leadingSymbol() const { return options_.leadingSymbol; }
    void setLeadingSymbol(std::optional<QString> symbol);
    // Each tab's frame in content units.
    QRectF tabRect(int index) const;
    int tabAt(QPointF contentPoint) const;
    int tabCount() const { return static_cast<int>(titles_.size()); }
    bool showsInfo() const { return showsInfo_; }
    // How strongly a tab's hover capsule shows now, 0…1.
    double tabHover(int index) const;
    // The information bubble, made the first time it shows.
    VDTabInfoBubble* infoBubble() const { return bubble_; }
    // The dot's hover area in content units.
    QRectF infoDotRect() const { return dotRect(); }
    // The tab's own actions, as the mouse reaches them.
    void openMenu(int tab);
    void askForName(int tab);
    // The tab the keyboard is on while the bar has the focus, else -1.
    int keyboardTab() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hoverChanged() override;
    void focusInEvent(QFocusEvent* event) override;
    bool keyActivate() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override;

private:
    double tabWidth(int index) const;
    void setShowsInfo(bool shows);
    void hoverTab(int tab);
    QRectF dotRect() const;

    QStringList titles_;
    Binding<int> selection_;
    Options options_;
    DuziPromptCenter& prompts_;
    int hovered_ = -1;
    int keyTab_ = 0;
    std::vector<Animated<double>> tabHover_; // per tab, grown as tabs are hovered
    bool showsInfo_ = false;
    QPointer<VDTabInfoBubble> bubble_;
};

} // namespace vorn
