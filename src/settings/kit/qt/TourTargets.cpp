#include "settings/kit/qt/TourTargets.h"

#include "settings/kit/ContentScale.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorn {

namespace {

TourTargetListener& listener()
{
    static TourTargetListener shared;
    return shared;
}

class TourTargetReporter : public QObject {
public:
    TourTargetReporter(QWidget* widget, TourTargetMark mark) : QObject(widget), widget_(widget), mark_(std::move(mark))
    {
        setObjectName(QStringLiteral("vorn-tour-target"));
        widget_->installEventFilter(this);
        report();
    }
    ~TourTargetReporter() override
    {
        if (listener()) listener()(mark_, owner_, std::nullopt);
    }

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
        case QEvent::Hide: report(); break;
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
