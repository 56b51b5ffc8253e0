#include "settings/opening/qt/DuziShortcutRowView.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/VDButton.h"
#include "settings/opening/qt/DuziKeyCaps.h"
#include "settings/opening/qt/DuziOpeningControls.h"

#include <QPointer>

namespace vorn {

namespace {

QWidget* controlsOf(DuziShortcutRowModel& model, QObject* owner)
{
    auto* controls = new DuziOpeningControls;
    const auto keystroke = model.keystroke();
    if (keystroke)
    {
        auto* caps = new DuziKeyCaps(DuziShortcutRowModel::keysText(*keystroke));
        caps->setObjectName("caps");
        controls->add(caps);
    }
    else
        controls->add(new DuziKitLabel("Not set", shownAs(12), 400, 178, 106));
    DuziShortcutRowModel* row = &model;
    auto* record = DuziOpeningControls::recordButton(QString::fromStdString(model.recordTitle()), owner,
                                               [row] { row->toggleRecording(); });
    record->setObjectName("record");
    record->setAccessibleName(QString::fromStdString(model.recordTitle() + " " + std::string(title(model.role()))));
    record->setEnabled(!model.locked());
    controls->add(record);
    if (keystroke) {
        auto* clear = DuziOpeningControls::clearButton("Clear this shortcut",
                                                 "Clear " + QString::fromStdString(std::string(title(model.role()))),
                                                 owner, [row] { row->clear(); });
        clear->setObjectName("clear");
        clear->setEnabled(!model.locked());
        controls->add(clear);
    }
    return controls;
}

} // namespace

DuziShortcutRowView::DuziShortcutRowView(DuziShortcutRowModel& model, QObject* owner, QWidget* parent)
    : DuziRow(QString::fromStdString(std::string(vorn::title(model.role()))), QString::fromStdString(model.note()),
              controlsOf(model, owner), parent)
{
    // The kit's widgets carry no meta-object of their own: look them up by name, cast by hand.
    record_ = static_cast<VDButton*>(control()->findChild<QWidget*>("record"));
    clear_ = static_cast<VDButton*>(control()->findChild<QWidget*>("clear"));
    setInline(false);
    setMinWrappedWords(240);
}

std::vector<std::string> DuziShortcutRowView::keyCaps() const
{
    auto* caps = static_cast<DuziKeyCaps*>(control()->findChild<QWidget*>("caps"));
    return caps ? caps->caps() : std::vector<std::string>{};
}

} // namespace vorn
