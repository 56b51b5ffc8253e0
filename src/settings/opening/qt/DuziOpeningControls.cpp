#include "settings/opening/qt/DuziOpeningControls.h"

#include "kit/qt/VDButton.h"
#include "settings/opening/qt/DuziRecordLabel.h"

#include <QHBoxLayout>
#include <QPointer>

namespace vorn {

DuziOpeningControls::DuziOpeningControls(QWidget* parent) : KitWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(pixels(8, 0).width()));
    layout->setAlignment(Qt::AlignVCenter);
}

void DuziOpeningControls::add(QWidget* control)
{
    static_cast<QHBoxLayout*>(layout())->addWidget(control, 0, Qt::AlignVCenter);
    setFixedSize(sizeHint());
}

QSize DuziOpeningControls::sizeHint() const
{
    return layout()->sizeHint();
}

VDButton* DuziOpeningControls::clearButton(const QString& help, const QString& accessibleName, QObject* owner,
                                           std::function<void()> action)
{
    auto* button = new VDButton(VDButton::Style::round, "");
    button->setSymbol("xmark");
    button->setToolTip(help);
    button->setAccessibleName(accessibleName);
    QPointer<QObject> guard(owner);
    button->setAction([guard, action = std::move(action)] { afterThisEvent(guard, action); });
    return button;
}

VDButton* DuziOpeningControls::recordButton(const QString& text, QObject* owner, std::function<void()> action)
{
    auto* button = new VDButton(VDButton::Style::quiet, text);
    DuziRecordLabel::apply(*button, text);
    QPointer<QObject> guard(owner);
    button->setAction([guard, action = std::move(action)] { afterThisEvent(guard, action); });
    return button;
}

void afterThisEvent(QObject* owner, std::function<void()> work)
{
    if (!owner) return;
    QMetaObject::invokeMethod(owner, [work = std::move(work)] { if (work) work(); }, Qt::QueuedConnection);
}

} // namespace vorn
