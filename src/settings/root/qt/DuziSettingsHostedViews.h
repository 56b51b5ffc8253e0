#pragma once
// The views other parts of the program put into the settings window, made through one registry of
// factories: the rings page's columns, the Effects page, the slot card, the opening cards, the look
// controls, the App rings tab, the sheets, the welcome tour, the update section, the About page. A
// view nobody registered shows as an empty card with its title, and the window logs that once.

#include "settings/root/DuziSettingsView.h"

#include <QWidget>

#include <functional>
#include <map>
#include <set>

namespace vorn {

class DuziLog;

enum class DuziHostedView {
    ringsColumns,
    effectsPage,
    soundsBlock,
    slotCard,
    symbolPicker,
    openingCards,
    lookControls,
    appRingsTab,
    changelogSheet,
    troubleshootingSheet,
    whatsNewSheet,
    welcomeTour,
    updateSection,
    aboutPage,
};

// The title an absent view's empty card shows.
QString hostedViewTitle(DuziHostedView view);

struct DuziHostedContext {
    DuziSettingsView& view;
    QWidget* parent = nullptr;
    int subTab = 0;
    // For sheets: closes the whole modal layer.
    std::function<void()> close;
};

class DuziSettingsHostedViews {
public:
    using Factory = std::function<QWidget*(const DuziHostedContext&)>;

    void add(DuziHostedView view, Factory factory) { factories_[view] = std::move(factory); }
    bool has(DuziHostedView view) const { return factories_.contains(view); }
    // The registered view, else the empty card (logged the first time).
    QWidget* make(DuziHostedView view, const DuziHostedContext& context, DuziLog& log) const;

private:
    std::map<DuziHostedView, Factory> factories_;
    mutable std::set<DuziHostedView> logged_;
};

// A card that holds the place of a view still to come: its title and nothing else.
class DuziEmptyHostedCard : public QWidget {
public:
    DuziEmptyHostedCard(QString title, QWidget* parent);
    QString title() const { return title_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace vorn
