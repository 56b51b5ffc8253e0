#include "duzi/view/qt/DuziViewAccessible.h"

#include "duzi/view/qt/DuziViewWidget.h"

#include <QAccessibleActionInterface>
#include <QPointer>

#include <map>
#include <memory>

namespace vorn {

namespace {

// Set on a view whose seats the keyboard walks: the element index it is on, or -1.
constexpr const char* keyboardElementProperty = "vornKeyboardElement";

// One element of the ring below the ring's own interface. Registered with Qt's cache, which owns it.
class ElementAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementAccessible(DuziViewWidget* view, int index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && element() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const auto* e = element();
        return e && t == QAccessible::Name ? QString::fromStdString(e->label) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const auto* e = element();
        if (!e || !view_) return {};
        const QPoint origin = view_->mapToGlobal(QPoint(0, 0));
        return QRect(origin.x() + static_cast<int>(e->frame.x), origin.y() + static_cast<int>(e->frame.y),
                     static_cast<int>(e->frame.width), static_cast<int>(e->frame.height));
    }
    QAccessible::Role role() const override
    {
        const auto* e = element();
        return e && e->role == DuziAccessibleElement::Role::button ? QAccessible::Button : QAccessible::Grouping;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto* e = element();
        const QVariant keyboard = view_ ? view_->property(keyboardElementProperty) : QVariant();
        if (!e || e->role != DuziAccessibleElement::Role::button || !keyboard.isValid()) return state;
        state.focusable = true;
        state.focused = view_->hasFocus() && keyboard.toLongLong() == static_cast<qlonglong>(index_) + 1; // element 0 is the ring
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const auto* e = element();
        return e && e->action ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        const auto* e = element();
        if (e && e->action && name == pressAction()) e->action();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const DuziAccessibleElement* element() const
    {
        if (!view_) return nullptr;
        const auto& elements = view_->lastFrame().elements;
        const std::size_t at = static_cast<std::size_t>(index_) + 1; // element 0 is the ring itself
        return at < elements.size() ? &elements[at] : nullptr;
    }

    QPointer<DuziViewWidget> view_;
    int index_;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* view = dynamic_cast<DuziViewWidget*>(object)) return new DuziViewAccessible(view);
    return nullptr;
}

std::map<std::pair<const DuziViewWidget*, int>, QAccessible::Id>& children()
{
    static std::map<std::pair<const DuziViewWidget*, int>, QAccessible::Id> ids;
    return ids;
}

} // namespace

DuziViewAccessible::DuziViewAccessible(DuziViewWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

DuziViewWidget* DuziViewAccessible::view() const { return static_cast<DuziViewWidget*>(widget()); }

QString DuziViewAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const auto& elements = view()->lastFrame().elements;
    return elements.empty() ? QString() : QString::fromStdString(elements.front().label);
}

int DuziViewAccessible::childCount() const
{
    const auto& elements = view()->lastFrame().elements;
    return elements.empty() ? 0 : static_cast<int>(elements.size()) - 1;
}

QAccessibleInterface* DuziViewAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    auto& ids = children();
    const auto key = std::make_pair(static_cast<const DuziViewWidget*>(view()), index);
    if (const auto found = ids.find(key); found != ids.end())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second)) return known;
    auto* element = new ElementAccessible(view(), index);
    ids[key] = QAccessible::registerAccessibleInterface(element);
    return element;
}

int DuziViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child) return i;
    return -1;
}

void setKeyboardElement(DuziViewWidget& view, std::optional<std::size_t> element)
{
    view.setProperty(keyboardElementProperty, element ? static_cast<qlonglong>(*element) : qlonglong{-1});
}

void installDuziViewAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace vorn
