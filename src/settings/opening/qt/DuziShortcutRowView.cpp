#include "settings/opening/qt/DuziShortcutRowView.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/qt/DuziKitLabel.h"
#include "settings/kit/qt/VDButton.h"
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
        controls->add(new DuziKeyCaps(DuziShortcutRowModel::keysText(*keystroke)));
    else
        controls->add(new DuziKitLabel("Not set", shownAs(12), 400, 178, 106));
    DuziShortcutRowModel* row = &model;
    auto* record = DuziOpeningControls::recordButton(QString::fromStdString(model.recordTitle()), owner,
                                               [row] { row->toggleRecording(); });
    record->setObjectName("record");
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
    record_ = control()->findChild<VDButton*>("record");
    clear_ = control()->findChild<VDButton*>("clear");
    setInline(false);
    setMinWrappedWords(240);
}

} // namespace vorn
