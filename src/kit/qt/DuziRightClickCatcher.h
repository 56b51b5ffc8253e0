#pragma once
// A glass right-click menu for any widget: a right press, or a left press with Control held, asks for
// the items at that moment and opens them against the widget (6 below it, left edges aligned, at
// least as wide). Every other event passes through to the widget untouched. An empty list opens
// nothing.

#include "kit/DuziPromptCenter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn {

class DuziRightClickCatcher : public QObject {
public:
    using Items = std::function<std::vector<DuziGlassMenuItem>()>;

    // `promptSpace` is the widget the prompt layer covers; frames are measured in its content units.
    DuziRightClickCatcher(QWidget* target, QWidget* promptSpace, DuziPromptCenter& center, Items items);

    // The target's frame in prompt-space content units.
    Box frame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> target_;
    QPointer<QWidget> promptSpace_;
    DuziPromptCenter& center_;
    Items items_;
};

} // namespace vorn
