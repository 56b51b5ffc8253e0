#include "menubar/qt/DuziTroubleshootingSheet.h"

#include "base/Scheduler.h"
#include "kit/qt/DuziPopoutLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSheetCard.h"
#include "kit/qt/DuziSheetInks.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "updates/qt/DuziNoteRow.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vorn {

namespace {

using Status = DuziTroubleshootingCheck::Status;

// The mark at the end of a check row.
class StatusMark : public KitWidget {
public:
    StatusMark(Status status, QWidget* parent) : KitWidget(parent), status_(status)
    {
        setFixedSize(20, 20);
        setAccessibleName(status == Status::good ? QStringLiteral("Fine")
                          : status == Status::attention ? QStringLiteral("Needs attention")
                                                        : QStringLiteral("Optional"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = environment().dark;
        const QColor ink = status_ == Status::info ? sheetSecondaryInk(dark) : sheetPrimaryInk(dark);
        const QRectF circle(2, 2, 16, 16);
        if (status_ == Status::info) {
            p.setPen(QPen(ink, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
            p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(circle);
        const QColor cut = dark ? QColor(20, 20, 20) : QColor(250, 250, 250);
        if (status_ == Status::good) {
            paintKitSymbol(p, KitSymbol::checkmark, circle.adjusted(4, 4, -4, -4), cut, 1.8);
        } else {
            p.setBrush(cut);
            p.drawRoundedRect(QRectF(9.1, 5.5, 1.8, 6.2), 0.9, 0.9);
            p.drawEllipse(QPointF(10, 14), 1.1, 1.1);
        }
    }

private:
    Status status_;
};

// A row's trailing controls laid out side by side at their natural sizes.
QWidget* controls(std::vector<QWidget*> parts)
{
    auto* box = new QWidget();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* part : parts) layout->addWidget(part);
    box->setFixedSize(box->sizeHint());
    return box;
}

DuziRow* settingsRow(const QString& title, const QString& caption, QWidget* control)
{
    auto* row = new DuziRow(title, caption, control);
    row->setInline(false);
    row->setMinWrappedWords(240);
    return row;
}

} // namespace

DuziTroubleshootingSheet::DuziTroubleshootingSheet(DuziTroubleshootingServices services, std::function<void()> onClose,
                                                   QWidget* parent)
    : DuziPopoutFrame(QStringLiteral("Troubleshooting"),
                      QStringLiteral("What is working on this computer, and what to do about the rest"),
                      QStringLiteral("stethoscope"), std::move(onClose), &services.scheduler, parent),
      services_(std::move(services)), self_(std::make_shared<DuziTroubleshootingSheet*>(this))
{
    opensAtLogin_ = services_.opensAtLogin ? services_.opensAtLogin() : false;
    addContent(new DuziPopoutLabel(QStringLiteral("Checks")));
    checks_ = new DuziSheetCard();
    addContent(checks_);

    addContent(new DuziPopoutLabel(QStringLiteral("Still stuck?")));
    auto* stuck = new DuziSheetCard();
    const auto copyButton = [this](int which) {
        auto* holder = new QWidget();
        holder->setFixedSize(96, 30);
        copyButtons_[which] = holder;
        return holder;
    };
    stuck->addRow(settingsRow(QStringLiteral("Copy a report"),
                              QStringLiteral("Versions, permissions and how rings open. No app names or personal data."),
                              copyButton(0)));
    stuck->addRow(settingsRow(QStringLiteral("Copy the logs"),
                              QStringLiteral("Launches, rings, slots, errors and crashes. No app names, titles or file names."),
                              copyButton(1)));
    // A build without a support page has no row that points at one.
    if (services_.openSupportPage) {
        auto* open = new VDButton(VDButton::Style::pill, QStringLiteral("Open ↗"));
        open->setAction([this] { services_.openSupportPage(); });
        stuck->addRow(settingsRow(QStringLiteral("Report online"),
                                  QStringLiteral("Send the report on the support page and add the logs there, and we will look at it."),
                                  controls({open})));
    }
    addContent(stuck);
    setCopied(false, false);
    setCopied(true, false);

    addContent(new DuziPopoutLabel(QStringLiteral("Common problems")));
    auto* problems = new DuziSheetCard();
    for (const DuziCommonProblem& problem : DuziTroubleshooting::commonProblems())
        problems->addRow(new DuziNoteRow(QString::fromStdString(problem.question),
                                         DuziNoteRow::plainRuns(QString::fromStdString(problem.answer))));
    addContent(problems);
    refresh();
}

DuziTroubleshootingSheet::~DuziTroubleshootingSheet()
{
    if (watching_ && services_.unwatchPermissions) services_.unwatchPermissions();
}

DuziTroubleshootingFacts DuziTroubleshootingSheet::factsNow() const
{
    DuziTroubleshootingFacts facts = services_.facts();
    facts.opensAtLogin = opensAtLogin_;
    return facts;
}

void DuziTroubleshootingSheet::refresh()
{
    if (!services_.facts) return;
    // A new card replaces the old: the rows' layout is made once for their texts.
    auto* card = new DuziSheetCard();
    for (const DuziTroubleshootingCheck& check : DuziTroubleshooting::checks(factsNow())) {
        std::vector<QWidget*> parts{new StatusMark(check.status, nullptr)};
        if (check.fixTitle && check.fix != DuziTroubleshootingCheck::Fix::none) {
            auto* fix = new VDButton(VDButton::Style::pill, QString::fromStdString(*check.fixTitle));
            const auto kind = check.fix;
            fix->setAction([weak = std::weak_ptr<DuziTroubleshootingSheet*>(self_), kind] {
                const auto self = weak.lock();
                if (!self) return;
                DuziTroubleshootingSheet& sheet = **self;
                if (sheet.services_.fix) sheet.services_.fix(kind);
                if (kind == DuziTroubleshootingCheck::Fix::openAtLogin && sheet.services_.opensAtLogin)
                    sheet.opensAtLogin_ = sheet.services_.opensAtLogin();
                // Rebuilding removes the pressed button: leave it for the next turn.
                sheet.services_.scheduler.post([weak] {
                    if (const auto alive = weak.lock()) (*alive)->refresh();
                });
            });
            parts.insert(parts.begin(), fix);
        }
        card->addRow(settingsRow(QString::fromStdString(check.title), QString::fromStdString(check.detail), controls(parts)));
    }
    auto* layout = checks_->parentWidget() ? checks_->parentWidget()->layout() : nullptr;
    if (layout) {
        layout->replaceWidget(checks_, card);
        checks_->deleteLater();
    } else {
        delete checks_;
    }
    checks_ = card;
    card->show();
}

void DuziTroubleshootingSheet::setCopied(bool logs, bool on)
{
    (logs ? copiedLogs_ : copied_) = on;
    QWidget* holder = copyButtons_[logs ? 1 : 0];
    if (!holder) return;
    for (QObject* child : holder->children())
        if (child->isWidgetType()) child->deleteLater();
    auto* button = new VDButton(VDButton::Style::pill, on ? QStringLiteral("✓ Copied") : QStringLiteral("Copy"), holder);
    button->setAccessibleName(on ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    button->setAction([this, logs] { logs ? copyLogs() : copyReport(); });
    const QSize hint = button->sizeHint();
    button->setGeometry(holder->width() - hint.width(), (holder->height() - hint.height()) / 2, hint.width(), hint.height());
    button->show();
}

void DuziTroubleshootingSheet::copyReport()
{
    if (!services_.facts) return;
    if (services_.copy) services_.copy(DuziTroubleshooting::reportText(factsNow()));
    setCopied(false, true);
    services_.scheduler.postAfter(copiedSeconds, [weak = std::weak_ptr<DuziTroubleshootingSheet*>(self_)] {
        if (const auto self = weak.lock()) (*self)->setCopied(false, false);
    });
}

void DuziTroubleshootingSheet::copyLogs()
{
    if (!services_.facts || !services_.logsText) return;
    services_.logsText(DuziTroubleshooting::reportText(factsNow()),
                       [weak = std::weak_ptr<DuziTroubleshootingSheet*>(self_)](std::string text) {
                           const auto self = weak.lock();
                           if (!self) return;
                           DuziTroubleshootingSheet& sheet = **self;
                           if (sheet.services_.copy) sheet.services_.copy(text);
                           sheet.setCopied(true, true);
                           sheet.services_.scheduler.postAfter(copiedSeconds, [weak] {
                               if (const auto alive = weak.lock()) (*alive)->setCopied(true, false);
                           });
                       });
}

void DuziTroubleshootingSheet::showEvent(QShowEvent* event)
{
    DuziPopoutFrame::showEvent(event);
    if (!watching_ && services_.watchPermissions) {
        watching_ = true;
        services_.watchPermissions();
    }
    if (services_.opensAtLogin) opensAtLogin_ = services_.opensAtLogin();
    refresh();
}

void DuziTroubleshootingSheet::hideEvent(QHideEvent* event)
{
    DuziPopoutFrame::hideEvent(event);
    if (watching_ && services_.unwatchPermissions) {
        watching_ = false;
        services_.unwatchPermissions();
    }
}

} // namespace vorn
