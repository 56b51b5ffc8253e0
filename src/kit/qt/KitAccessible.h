#pragma once
// What a painted control tells assistive technology. Qt bridges its accessible interfaces to the
// desktop's accessibility bus; a control that paints itself has no standard widget behind it, so it
// describes itself through KitAccessibleSource: its role, name, value and states, the actions it
// takes, an optional range (steppers, sliders), and the parts it paints as separate elements (the
// segments of a picker, the rows of a menu or a card). One interface class serves every source.
//
// The kit's widgets are sources themselves; views elsewhere get an adapter source that reads their
// public state (see src/access/qt).

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

struct KitAccessibleFacts {
    QAccessible::Role role = QAccessible::Client;
    QString name;        // empty: the widget's own accessible name
    QString description; // a hint; empty: the widget's tooltip
    QString value;
    bool checkable = false;
    bool checked = false;
    bool selectable = false;
    bool selected = false;
    bool expandable = false;
    bool expanded = false;
    bool disabled = false;
    bool focused = false; // parts only: the part the keyboard is on
    bool invisible = false;
    bool leaf = false; // the widget's child widgets are its face, not elements of their own
    QStringList actions; // the first is the default action
    QRect rect;          // parts only: where the part is, in the widget's pixels
};

struct KitAccessibleRange {
    double current = 0;
    double lower = 0;
    double upper = 0;
    double step = 1;
};

class KitAccessibleSource {
public:
    virtual ~KitAccessibleSource() = default;

    virtual KitAccessibleFacts accessibleFacts() const = 0;
    virtual void accessibleAction(const QString& action) { (void)action; }

    // Adjustable controls: the range, and a value set from outside (pulled into the range).
    virtual std::optional<KitAccessibleRange> accessibleRange() const { return std::nullopt; }
    virtual void setAccessibleCurrent(double value) { (void)value; }

    // Painted parts, each one element of its own.
    virtual int accessibleItemCount() const { return 0; }
    virtual KitAccessibleFacts accessibleItem(int index) const
    {
        (void)index;
        return {};
    }
    virtual void accessibleItemAction(int index, const QString& action)
    {
        (void)index;
        (void)action;
    }
};

// The interface of a widget described by a source (the widget's own, or an adapter it owns).
class KitAccessibleInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    KitAccessibleInterface(QWidget* widget, KitAccessibleSource* source, std::unique_ptr<KitAccessibleSource> owned = {});
    ~KitAccessibleInterface() override;

    KitAccessibleSource& source() const { return *source_; }
    QWidget* control() const { return widget(); }

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The interface of painted part `index`, made on first use and kept while this one lives.
    QAccessibleInterface* item(int index) const;

private:
    KitAccessibleSource* source_;
    std::unique_ptr<KitAccessibleSource> owned_;
    mutable std::vector<QAccessible::Id> items_;
};

// States from facts (shared by widgets and their parts).
QAccessible::State kitAccessibleState(const KitAccessibleFacts& facts);

// Makes the kit's interfaces for any widget that is a KitAccessibleSource. Installed once, by the
// first kit widget made.
void installKitAccessibility();

// An adjustable control (a slider, a dial, a spin box) described with its role and value, taking the
// increase, decrease and focus actions.
KitAccessibleFacts adjustableFacts(QAccessible::Role role, QString value, bool disabled);
// The step an action asks of an adjustable control: +1 to increase, -1 to decrease, 0 for any other.
int adjustmentOf(const QString& action);

// Tell assistive technology what changed. They cost nothing while no assistive technology listens.
void kitAccessibleStateChanged(QWidget* widget, QAccessible::State changed);
void kitAccessibleValueChanged(QWidget* widget, const QVariant& value);
void kitAccessibleNameChanged(QWidget* widget);
// A painted part took the keyboard, or its states changed (selected, checked).
void kitAccessibleItemFocused(QWidget* widget, int index);
void kitAccessibleItemStateChanged(QWidget* widget, int index, QAccessible::State changed);
// The painted parts came or went: listeners read the children again.
void kitAccessibleItemsChanged(QWidget* widget);

} // namespace vorn
