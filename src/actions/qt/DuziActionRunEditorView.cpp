/*
 * Shows and edits how one action slot runs, as a column of rows over a DuziActionRunEditor model
 * that holds the state. Controls write to the model and then call refresh(), which compares
 * shape() with the shape last built: a difference queues a full rebuild(), otherwise at most the
 * command box's text is brought up to date. rebuild() deletes and recreates the rows but carries
 * the command box over, because the user may be typing in it. The flags writingBox_ and
 * rebuilding_ keep the view's own changes to that box from reaching the model as user input.
 */
#include "actions/qt/DuziActionRunEditorView.h"

#include "actions/DuziRunPlan.h"
#include "kit/ContentScale.h"
#include "kit/DuziGlassMenuItem.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {
namespace {

using Engine = DuziRunSpec::Engine;
using Section = DuziActionRunEditor::Section;


// Content units to whole device pixels, rounded to the nearest, for Qt calls that take integers.
int px(double contentUnits) { return static_cast<int>(std::lround(toPixels(contentUnits))); }

// The command box's rounded well: black at 0.28 under a faint inner border.
class CommandWell : public KitWidget {
public:
    explicit CommandWell(QWidget* parent) : KitWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF box(QPointF(0, 0), contentSize());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.28 * 255)));
        painter.drawPath(roundedPath(box, 12));
        const bool dark = environment().dark;
        painter.setBrush(Qt::NoBrush);
        // The pen is 0.75 wide and centred on its path, so the box is inset by half of that,
        // 0.375, to keep the stroke inside the well; the corner radius shrinks to match.
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26), 0.75));
        painter.drawPath(roundedPath(box.adjusted(0.375, 0.375, -0.375, -0.375), 11.6));
    }
};

} // namespace

DuziActionRunEditorView::DuziActionRunEditorView(DuziAction slot, DuziActionRunEditor::Edit edit,
                                                 DuziRunEditorServices services, DuziPromptCenter& prompts,
                                                 QWidget* promptSpace, QWidget* parent)
    : KitWidget(parent), prompts_(prompts), promptSpace_(promptSpace)
{
    // The shortcut list arrives later: the view draws again when it does.
    if (auto list = services.listShortcuts) {
        // The answer may come after the view is gone, so the callback holds a QPointer and not a
        // bare this. done runs first, so the model has the names before refresh() compares shapes.
        QPointer<DuziActionRunEditorView> self(this);
        services.listShortcuts = [list, self](std::function<void(std::vector<std::string>)> done) {
            list([done, self](std::vector<std::string> names) {
                done(std::move(names));
                if (self) self->refresh();
            });
        };
    }
    // services is moved away here, so the wrapper above has to be in place by now.
    model_ = std::make_unique<DuziActionRunEditor>(std::move(slot), std::move(edit), std::move(services));
    rebuild();
}

DuziActionRunEditorView::~DuziActionRunEditorView()
{
    // The box is a child that the base class deletes after model_ has been destroyed. Without the
    // filter, its last focus events cannot lead back to the model.
    if (commandBox_) commandBox_->removeEventFilter(this);
}

void DuziActionRunEditorView::setSlot(const DuziAction& slot)
{
    // A slot with another id changes the shape and queues a rebuild; the same slot with only a new
    // command text just rewrites the box.
    model_->setSlot(slot);
    refresh();
}

QString DuziActionRunEditorView::shape() const
{
    // What the rows show besides the command box's own text: a keystroke there rebuilds nothing.
    DuziActionRunEditor& m = *model_;
    // A value a row displays has to be part of this string, or refresh() will not redraw the row
    // when only that value changes. The id makes two slots with equal settings differ.
    QString shape = QString::number(static_cast<int>(m.section())) + '|' + (m.finderInputOn() ? "on" : "off") + '|' +
        qs(m.slot().id.toString()) + '|';
    switch (m.section()) {
    case Section::shortcut: return shape + qs(m.shortcutCaption().value_or("")) + '|' + qs(m.shortcutLabel());
    case Section::quickAction: return shape + qs(m.quickActionCaption().value_or("")) + '|' + qs(m.quickActionLabel());
    case Section::command: return shape + qs(m.showLabel());
    }
    return shape;
}

void DuziActionRunEditorView::refresh()
{
    if (shape() != shape_) {
        // Later, never inside the handler of a control the rebuild replaces.
        if (rebuildQueued_) return;
        // Several changes before the event loop runs share one queued rebuild. With this as the
        // context object, Qt drops the call if the view is destroyed first.
        rebuildQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            // Cleared before the check, so that the refresh() below can queue again if it needs
            // to. The shape may have changed back in the meantime; then no rows are replaced, but
            // the command text skipped by the early return still gets its update.
            rebuildQueued_ = false;
            if (shape() != shape_) rebuild();
            else refresh();
        }, Qt::QueuedConnection);
        return;
    }
    if (commandBox_ && commandBox_->toPlainText() != qs(model_->commandText())) {
        // setPlainText emits textChanged at once; the flag stops that handler from sending the
        // text back to the model as typing. The cursor then goes to the end because setPlainText
        // puts it at the start.
        writingBox_ = true;
        commandBox_->setPlainText(qs(model_->commandText()));
        commandBox_->moveCursor(QTextCursor::End);
        writingBox_ = false;
    }
}

QWidget* DuziActionRunEditorView::menu(const QString& label, std::function<std::vector<DuziRunMenuEntry>()> entries)
{
    auto* pill = new DuziMenuPill(label);
    pills_.push_back(pill);
    // Handed over as a function, so the entries come from the model whenever the menu asks and not
    // from the moment the row was built.
    auto items = [entries] {
        std::vector<DuziGlassMenuItem> out;
        for (DuziRunMenuEntry& entry : entries()) {
            if (entry.isSeparator) {
                out.push_back(DuziGlassMenuItem::separator());
                continue;
            }
            DuziGlassMenuItem item;
            item.title = entry.title;
            item.checked = entry.checked;
            // Calling an empty std::function throws, so an entry without an action gets one that
            // does nothing.
            item.run = entry.run ? entry.run : [] {};
            out.push_back(std::move(item));
        }
        return out;
    };
    auto* button = new DuziGlassMenu(prompts_, items, pill, promptSpace_);
    return button;
}

QWidget* DuziActionRunEditorView::commandSection()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, px(12), 0, px(12));
    column->setSpacing(px(10));
    column->addWidget(new DuziKitLabel(QStringLiteral("Command"), shownAs(13), 500, 246, 30));

    auto* well = new CommandWell(box);
    well->setFixedHeight(px(78));
    auto* wellLayout = new QVBoxLayout(well);
    wellLayout->setContentsMargins(px(10), px(8), px(10), px(8));
    // Only the first call creates the box and connects it; later calls reuse it, so the signal and
    // the event filter are never attached twice.
    if (!commandBox_) {
        commandBox_ = new QPlainTextEdit;
        commandBox_->setFrameShape(QFrame::NoFrame);
        commandBox_->viewport()->setAutoFillBackground(false);
        commandBox_->setAutoFillBackground(false);
        commandBox_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        commandBox_->setAccessibleName(QStringLiteral("Command"));
        commandBox_->installEventFilter(this);
        connect(commandBox_, &QPlainTextEdit::textChanged, this, [this] {
            if (writingBox_) return;
            model_->typeCommand(commandBox_->toPlainText().toStdString());
            // A cut text shows as stored.
            if (commandBox_->toPlainText() != qs(model_->commandText())) refresh();
        });
    }
    // A throwaway label, never shown, that only supplies the kit's monospaced font.
    DuziKitLabel measure(QString(), 12.5, 400, 246, 30);
    measure.setMonospaced(true);
    QFont font = measure.labelFont();
    // Converts the pixel size to points, as 72 points make an inch: 12 pixels at 96 dpi become 9
    // points. The lower bound of 1 avoids a division by zero.
    font.setPointSizeF(toPixels(12.5) * 72.0 / std::max(1, commandBox_->logicalDpiY()));
    commandBox_->setFont(font);
    const bool dark = kitEnvironmentAt(this).dark;
    QPalette palette = commandBox_->palette();
    palette.setColor(QPalette::Text, dark ? QColor(246, 246, 246) : QColor(30, 30, 30));
    commandBox_->setPalette(palette);
    writingBox_ = true;
    // A reused box that already has the right text is left alone, since setPlainText would reset
    // its cursor and undo history.
    if (commandBox_->toPlainText() != qs(model_->commandText())) commandBox_->setPlainText(qs(model_->commandText()));
    writingBox_ = false;
    // Adding it to the layout makes the well its parent, which is why rebuild() must detach it
    // before deleting the items.
    wellLayout->addWidget(commandBox_);
    column->addWidget(well);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(6));
    for (const DuziRunPlaceholder& placeholder : DuziActionRunEditor::placeholders()) {
        auto* button = new VDButton(VDButton::Style::pill, qs(std::string(placeholder.token)));
        button->setToolTip(qs(placeholder.help()));
        const std::string token(placeholder.token);
        button->setAction([this, token] { model_->insertPlaceholder(token); });
        placeholders_.push_back(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* hint = new DuziKitLabel(qs(std::string(DuziActionRunEditor::commandHint)), shownAs(11.5), 400, 178, 106);
    hint->setWraps(true);
    column->addWidget(hint);
    return box;
}

void DuziActionRunEditorView::rebuild()
{
    DuziActionRunEditor& m = *model_;
    const Section section = m.section();
    // Worked out before shownSection_ is overwritten. The quick action hook runs only when its
    // section newly appears, the shortcut hook on every rebuild in its section; both run before
    // the captions and labels are read below.
    const bool newlyShown = !sectionShown_ || section != shownSection_;
    sectionShown_ = true;
    shownSection_ = section;
    if (section == Section::shortcut) m.shortcutRowShown();
    if (section == Section::quickAction && newlyShown) m.quickActionRowShown();

    // Detaching the box can take its focus away. While this flag is set, eventFilter() ignores
    // that loss, so the model does not take it for the end of typing. The focus has to be read
    // before the box is detached.
    rebuilding_ = true;
    const bool boxHadFocus = commandBox_ && commandBox_->hasFocus();
    if (commandBox_) {
        commandBox_->setParent(nullptr); // kept across rebuilds: it may hold the focus
    }
    // Deletes the controls themselves, so this must not run inside one of their handlers;
    // refresh() queues it for that reason. The pointers in pills_ and placeholders_ belong to
    // these widgets and are dropped with them.
    for (QWidget* widget : items_) delete widget;
    items_.clear();
    pills_.clear();
    placeholders_.clear();

    auto add = [this](QWidget* widget) {
        widget->setParent(this);
        widget->show();
        items_.push_back(widget);
    };
    auto row = [add](const QString& title, std::optional<std::string> caption, QWidget* control) {
        auto* r = new DuziRow(title, caption ? std::optional<QString>(qs(*caption)) : std::nullopt, control);
        r->setInline(false);
        r->setMinWrappedWords(240);
        add(r);
        return r;
    };

    // Only the engines this computer runs, and the slot's own.
    const std::vector<Engine> engines = model_->engines();
    QStringList titles;
    for (Engine engine : engines) titles << qs(std::string(DuziActionRunEditor::title(engine)));
    // The picker works with positions in engines, and both lambdas hold their own copy of the
    // list, so an index keeps its meaning for as long as this picker lives. An engine not in the
    // list selects the first.
    picker_ = new DuziSegmentedPicker(
        Binding<int>{[this, engines] {
                         const Engine engine = model_->engine();
                         for (std::size_t i = 0; i < engines.size(); ++i)
                             if (engines[i] == engine) return static_cast<int>(i);
                         return 0;
                     },
                     [this, engines](int index) {
                         // index becomes unsigned before the clamp, so a negative one turns huge
                         // and lands on the last engine: with three engines, -1 gives 2. The list
                         // must not be empty.
                         model_->chooseEngine(engines[std::clamp<std::size_t>(index, 0, engines.size() - 1)]);
                         refresh();
                     }},
        titles);
    picker_->setCompact(true);
    picker_->setSlim(true);
    row(QStringLiteral("Runs"), std::nullopt, picker_);

    add(new DuziKitDivider);
    switch (section) {
    case Section::shortcut:
        row(QStringLiteral("Shortcut"), m.shortcutCaption(),
            menu(qs(m.shortcutLabel()), [this] { return model_->shortcutMenu(); }));
        break;
    case Section::quickAction:
        row(QStringLiteral("Action"), m.quickActionCaption(),
            menu(qs(m.quickActionLabel()), [this] { return model_->quickActionMenu(); }));
        break;
    case Section::command:
        row(QStringLiteral("Start from"), std::nullopt, menu(QStringLiteral("Ready-made"), [this] { return model_->readyMadeMenu(); }));
        add(new DuziKitDivider);
        add(commandSection());
        add(new DuziKitDivider);
        row(QStringLiteral("Show"), std::nullopt, menu(qs(m.showLabel()), [this] { return model_->showMenu(); }));
        break;
    }
    // Detached above and not added to a row this time, the box has no parent left to delete it.
    // The next command section makes a new one and fills it from the model.
    if (section != Section::command && commandBox_) {
        delete commandBox_;
        commandBox_ = nullptr;
    }
    add(new DuziKitDivider);
    finderSwitch_ = new VDToggle(Binding<bool>{[this] { return model_->finderInputOn(); },
                                               [this](bool on) {
                                                   model_->setFinderInput(on);
                                                   refresh();
                                               }});
    finderSwitch_->setAccessibleName(QStringLiteral("Use the file manager selection"));
    row(QStringLiteral("Use the file manager selection"), m.finderCaption(), finderSwitch_);
    // Recorded once the rows exist, so that later refreshes compare against what is on display.
    shape_ = shape();
    place();
    updateGeometry();
    // Done while rebuilding_ is still set: the focus gain reaches the model, a loss would not.
    if (boxHadFocus && commandBox_) commandBox_->setFocus();
    rebuilding_ = false;
}

std::vector<QString> DuziActionRunEditorView::rowTitles() const
{
    std::vector<QString> titles;
    for (QWidget* widget : items_)
        if (auto* r = dynamic_cast<DuziRow*>(widget)) titles.push_back(r->title());
    return titles;
}

double DuziActionRunEditorView::heightOf(QWidget* widget, double contentWidth)
{
    // Wrapping content has to be measured at the width it will get, so the fixed size hint is only
    // the last resort.
    if (auto* r = dynamic_cast<DuziRow*>(widget)) return r->heightFor(contentWidth);
    if (widget->hasHeightForWidth()) return toContent(widget->heightForWidth(px(contentWidth)));
    return toContent(widget->sizeHint().height());
}

void DuziActionRunEditorView::place()
{
    const double width = contentSize().width();
    double y = 0;
    for (QWidget* widget : items_) {
        const double height = heightOf(widget, width);
        // y adds up unrounded and is rounded only here, so errors do not build up. At one pixel
        // per unit, three items 10.4 high start at 0, 10 and 21, not 0, 10 and 20.
        widget->setGeometry(0, px(y), px(width), std::max(1, px(height)));
        y += height;
    }
    placedHeight_ = y;
}

QSize DuziActionRunEditorView::sizeHint() const
{
    // Measures afresh instead of using placedHeight_, because before the view has a real width the
    // texts would wrap far too narrowly; 320 is the least width assumed.
    const double width = std::max(320.0, contentSize().width());
    double y = 0;
    for (QWidget* widget : items_) y += heightOf(widget, width);
    return pixels(width, y);
}

void DuziActionRunEditorView::resizeEvent(QResizeEvent*) { place(); }

bool DuziActionRunEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == commandBox_) {
        if (event->type() == QEvent::FocusIn) model_->setCommandFocused(true);
        if (event->type() == QEvent::FocusOut && !rebuilding_) model_->setCommandFocused(false);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // clearFocus() normally reports the loss through the FocusOut branch above; the direct
            // call also covers a box that did not hold the focus. Returning true keeps the key
            // from the box.
            commandBox_->clearFocus(); // Escape ends the typing
            model_->setCommandFocused(false);
            return true;
        }
    }
    return KitWidget::eventFilter(watched, event);
}

void DuziActionRunEditorView::hideEvent(QHideEvent* event)
{
    // A hidden view cannot be typed in, so the model must not go on treating the command as
    // focused.
    model_->setCommandFocused(false);
    KitWidget::hideEvent(event);
}

} // namespace vorn
