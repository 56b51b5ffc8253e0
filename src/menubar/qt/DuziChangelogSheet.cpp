#include "menubar/qt/DuziChangelogSheet.h"

#include "kit/qt/DuziPopoutLabel.h"
#include "kit/qt/DuziSheetInks.h"
#include "updates/qt/DuziNotesCard.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>

namespace vorn {

namespace {

QWidget* trailingOf(const DuziChangelogEntry& entry)
{
    if (!entry.installed && !entry.date) return nullptr;
    auto* box = new QWidget();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (entry.installed) layout->addWidget(new DuziSheetBadge(QStringLiteral("Installed"), false));
    if (entry.date) layout->addWidget(new DuziSheetBadge(DuziChangelogSheet::dateText(*entry.date), true));
    box->setFixedSize(box->sizeHint());
    return box;
}

// A section's title above its card.
class SectionTitle : public KitWidget {
public:
    SectionTitle(QString text, QWidget* parent = nullptr) : KitWidget(parent), text_(std::move(text))
    {
        setFixedHeight(4 + QFontMetrics(sheetFont(12.5 / 1.12, QFont::DemiBold)).height());
        setAccessibleName(text_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(sheetFont(12.5 / 1.12, QFont::DemiBold));
        painter.setPen(sheetCaptionInk(environment().dark));
        painter.drawText(QRectF(6, 4, width() - 6, height() - 4), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
};

} // namespace

QString DuziChangelogSheet::dateText(double secondsSince1970)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsSince1970));
    return QLocale().toString(time.date(), QLocale::ShortFormat);
}

DuziChangelogSheet::DuziChangelogSheet(std::vector<DuziChangelogEntry> entries, std::function<void()> onClose,
                                       Scheduler* scheduler, QWidget* parent)
    : DuziPopoutFrame(QStringLiteral("Changelog"), QString::fromStdString(DuziChangelog::subtitle(entries.size())),
                      QStringLiteral("clock.arrow.circlepath"), std::move(onClose), scheduler, parent)
{
    if (entries.empty()) addContent(sentenceCard(DuziChangelog::emptyText));
    for (const DuziChangelogEntry& entry : entries) {
        addContent(new DuziPopoutLabel(QStringLiteral("Version ") + QString::fromStdString(entry.version), trailingOf(entry)));
        if (entry.sections.empty()) {
            addContent(sentenceCard(DuziChangelog::noNotesText));
            continue;
        }
        for (const DuziParsedNotes::Section& section : entry.sections) {
            if (section.title) addContent(new SectionTitle(QString::fromStdString(*section.title)));
            addContent(notesCard(section.items));
        }
    }
}

} // namespace vorn
