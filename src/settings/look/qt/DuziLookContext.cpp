#include "settings/look/qt/DuziLookContext.h"

#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/VDToggle.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace vorn {

DuziCard* DuziLookContext::card() const
{
    auto* made = new DuziCard;
    if (glow) made->setGlowState(glow);
    return made;
}

DuziRow* DuziLookContext::row(const QString& title, std::optional<QString> caption, QWidget* control, double minWrappedWords) const
{
    auto* made = new DuziRow(title, std::move(caption), control);
    made->setMinWrappedWords(minWrappedWords);
    if (jump) made->setSearchJump(jump);
    return made;
}

DuziRow* DuziLookContext::slider(const QString& title, const QString& caption, std::function<double()> read,
                                 std::function<void(double)> write, double lower, double upper, bool multiple,
                                 std::optional<double> defaultValue) const
{
    auto* control = new DuziSliderControl(Binding<double>{std::move(read), std::move(write)}, lower, upper, multiple,
                                          defaultValue, false);
    control->setAccessibleName(title);
    control->track()->setAccessibleName(title);
    onRefresh([control = QPointer(control)] {
        if (control) control->refresh();
    });
    return row(title, caption, control);
}

DuziRow* DuziLookContext::lookSlider(const QString& title, const QString& caption, double DuziAppearance::*field, double lower,
                                     double upper, bool multiple, std::optional<double> defaultValue) const
{
    return slider(title, caption, editor.reader(field), editor.writer(field), lower, upper, multiple, defaultValue);
}

DuziRow* DuziLookContext::toggle(const QString& title, std::optional<QString> caption, std::function<bool()> read,
                                 std::function<void(bool)> write) const
{
    auto* control = new VDToggle(Binding<bool>{std::move(read), std::move(write)});
    control->setAccessibleName(title);
    onRefresh([control = QPointer(control)] {
        if (control) control->refresh();
    });
    return row(title, std::move(caption), control);
}

void setSearchAnchors(QWidget* widget, const std::vector<std::string>& anchors)
{
    QStringList list;
    for (const std::string& anchor : anchors) list << QString::fromStdString(anchor);
    widget->setProperty("vornAnchors", list);
}

} // namespace vorn
