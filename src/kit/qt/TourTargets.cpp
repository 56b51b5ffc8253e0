#include "kit/qt/TourTargets.h"

#include "kit/ContentScale.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>

namespace vorn {

namespace {

TourTargetListener& listener()
{
    static TourTargetListener shared;
    return shared;
}

class TourTargetReporter;

// Every living reporter, so a listener that starts hears every mounted target at once.
std::set<TourTargetReporter*>& reporters()
{
    static std::set<TourTargetReporter*> all;
    return all;
}

class TourTargetReporter : public QObject {
public:
    TourTargetReporter(QWidget* widget, TourTargetMark mark) : QObject(widget), widget_(widget), mark_(std::move(mark))
    {
        setObjectName(QStringLiteral("vorn-tour-target"));
        widget_->installEventFilter(this);
        reporters().insert(this);
        report();
    }
    ~TourTargetReporter() override
    {
        reporters().erase(this);
        if (listener()) listener()(mark_, owner_, std::nullopt);
    }

    const TourTargetMark& mark() const { return mark_; }
    QWidget* widget() const { return widget_; }

    void report()
    {
        if (!listener()) return;
        if (!widget_ || !widget_->isVisible()) return listener()(mark_, owner_, std::nullopt);
        const QPoint origin = widget_->mapTo(widget_->window(), QPoint(0, 0));
        listener()(mark_, owner_,
                   Box{toContent(origin.x()), toContent(origin.y()), toContent(widget_->width()), toContent(widget_->height())});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange: report(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> widget_;
    const void* owner_ = widget_.data();
    TourTargetMark mark_;
};

TourTargetReporter* reporterOf(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (child->objectName() == QStringLiteral("vorn-tour-target")) return static_cast<TourTargetReporter*>(child);
    return nullptr;
}

} // namespace

void setTourTargetListener(TourTargetListener listener_)
{
    listener() = std::move(listener_);
    reportTourTargets();
}

void reportTourTargets()
{
    if (!listener()) return;
    // A copy: a listener may mark or unmark widgets while it hears.
    const std::set<TourTargetReporter*> all = reporters();
    for (TourTargetReporter* reporter : all)
        if (reporters().contains(reporter)) reporter->report();
}

QWidget* visibleTourTarget(const std::string& target)
{
    QWidget* found = nullptr;
    for (TourTargetReporter* reporter : reporters()) {
        QWidget* widget = reporter->widget();
        if (reporter->mark().target == target && widget && widget->isVisible()) found = widget;
    }
    return found;
}

void markTourTarget(QWidget* widget, TourTargetMark mark)
{
    if (!widget) return;
    unmarkTourTarget(widget);
    new TourTargetReporter(widget, std::move(mark));
}

void unmarkTourTarget(QWidget* widget)
{
    if (!widget) return;
    delete reporterOf(widget);
}

} // namespace vorn
