/*
 * Lays out and paints a title and a caption held in two QTextDocuments, beside an optional widget.
 * prepare() refills both documents with the current scheme's inks and wraps them at a given width.
 * heightForWidth() and paintEvent() each call it first, then add up the same heights, so what is
 * measured matches what is drawn. textWidth() supplies the wrapping width to both, and
 * resizeEvent() puts the widget in the strip that leaves free.
 */
#include "updates/qt/DuziNoteRow.h"

#include "kit/qt/DuziSheetInks.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace vorn {

namespace {

// Both font sizes are divided by this before sheetFont() gets them: 13.5 becomes about 12.05 and
// 12 about 10.71.
constexpr double kScale = 1.12;
constexpr double kRowSpacing = 14, kRowMinHeight = 42, kRowPadding = 6;

} // namespace

DuziNoteRow::DuziNoteRow(std::optional<QString> title, std::optional<std::vector<DuziStyledRun>> caption,
                         QWidget* trailing, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), caption_(std::move(caption)), trailing_(trailing),
      titleText_(std::make_unique<QTextDocument>()), captionText_(std::make_unique<QTextDocument>())
{
    // As a child the widget is deleted along with the row, so nothing else may delete it while
    // trailing_ points to it.
    if (trailing_) trailing_->setParent(this);
    // A QTextDocument has a margin of its own by default, which would add to the heights summed
    // below and indent the text.
    titleText_->setDocumentMargin(0);
    captionText_->setDocumentMargin(0);
    QFont titleFont = sheetFont(13.5 / kScale, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.154);
    titleText_->setDefaultFont(titleFont);
    captionText_->setDefaultFont(sheetFont(12 / kScale));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Read out as it reads on screen: named by its title, else by the note's own words, which
    // otherwise describe it.
    QString words;
    if (caption_)
        for (const DuziStyledRun& run : *caption_) words += QString::fromStdString(run.text);
    // Trimmed so that a caption of nothing but blanks counts as no words at all.
    words = words.trimmed();
    const QString heading = title_.value_or(QString());
    setAccessibleName(heading.isEmpty() ? words : heading);
    if (!heading.isEmpty()) setAccessibleDescription(words);
}

// Defined here because the header only forward-declares QTextDocument, and unique_ptr needs the
// complete type to delete it.
DuziNoteRow::~DuziNoteRow() = default;

std::vector<DuziStyledRun> DuziNoteRow::plainRuns(const QString& text)
{
    return {DuziStyledRun{text.toStdString(), false, false, false, {}}};
}

QString DuziNoteRow::html(const std::vector<DuziStyledRun>& runs)
{
    QString out;
    for (const DuziStyledRun& run : runs) {
        // Escaping comes before any tag is added, otherwise the tags themselves would be escaped.
        // A strong run "a<b" ends as "<b>a&lt;b</b>".
        QString piece = QString::fromStdString(run.text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        if (run.code) piece = QStringLiteral("<code>") + piece + QStringLiteral("</code>");
        if (run.emphasis) piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        if (run.strong) piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        // Links read as text: a sheet opens nothing by itself.
        if (run.link) piece = QStringLiteral("<u>") + piece + QStringLiteral("</u>");
        out += piece;
    }
    return out;
}

double DuziNoteRow::textWidth(int width) const
{
    // A widget 60 wide in a row of 400 takes 60 + 8 + 14, leaving 318 for the text. The floor of
    // 40 keeps a very narrow row from wrapping at zero or a negative width.
    const double trailing = trailing_ ? trailing_->sizeHint().width() + 8 + kRowSpacing : 0;
    return std::max(40.0, width - trailing);
}

void DuziNoteRow::prepare(double width) const
{
    const bool dark = environment().dark;
    const auto colour = [](const QColor& c) { return c.name(); };
    const QString css = QStringLiteral("body { white-space: pre-wrap; }");
    if (title_) {
        // The style sheet has to be set before setHtml(): a change to it does not reach content
        // already in the document. pre-wrap keeps runs of spaces and line breaks.
        titleText_->setDefaultStyleSheet(css);
        // Colour and text go in through one arg() call, so a "%1" inside the title is not mistaken
        // for a marker.
        titleText_->setHtml(QStringLiteral("<body style=\"color:%1\">%2</body>")
                                .arg(colour(sheetPrimaryInk(dark)), title_->toHtmlEscaped()));
        titleText_->setTextWidth(width);
    }
    if (caption_) {
        const QColor ink = title_ ? sheetSecondaryInk(dark) : sheetCaptionInk(dark);
        captionText_->setDefaultStyleSheet(css);
        captionText_->setHtml(QStringLiteral("<body style=\"color:%1; line-height:150%\">%2</body>")
                                  .arg(colour(ink), html(*caption_)));
        captionText_->setTextWidth(width);
    }
    lastDark_ = dark;
}

int DuziNoteRow::heightForWidth(int width) const
{
    prepare(textWidth(width));
    double text = 0;
    if (title_) text += titleText_->size().height();
    if (title_ && caption_) text += 2;
    if (caption_) text += captionText_->size().height();
    const double trailing = trailing_ ? trailing_->sizeHint().height() : 0;
    // A title of 16, the gap of 2 and a caption of 36 make 54, so the row is 66 high; a lone line
    // of 16 gets 42 + 12 = 54.
    return static_cast<int>(std::ceil(std::max({kRowMinHeight, text, trailing}) + 2 * kRowPadding));
}

QSize DuziNoteRow::sizeHint() const
{
    // Before the first layout the width may be tiny, and wrapping at it would ask for a huge
    // height.
    const int width = std::max(200, this->width());
    return QSize(width, heightForWidth(width));
}

void DuziNoteRow::resizeEvent(QResizeEvent*)
{
    if (!trailing_) return;
    const QSize hint = trailing_->sizeHint();
    trailing_->setGeometry(width() - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
}

void DuziNoteRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = textWidth(this->width());
    // The documents may still be wrapped at a width that heightForWidth() was merely asked about,
    // so they are prepared again for the real one.
    prepare(width);
    double text = 0;
    if (title_) text += titleText_->size().height();
    if (title_ && caption_) text += 2;
    if (caption_) text += captionText_->size().height();
    double y = (height() - text) / 2;
    if (title_) {
        painter.save();
        // drawContents() draws from the painter's origin, so the origin is moved to each text in
        // turn.
        painter.translate(0, y);
        titleText_->drawContents(&painter);
        painter.restore();
        y += titleText_->size().height() + 2;
    }
    if (caption_) {
        painter.translate(0, y);
        captionText_->drawContents(&painter);
    }
}

} // namespace vorn
