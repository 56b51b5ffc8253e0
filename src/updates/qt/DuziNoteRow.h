#pragma once
// One row of text in a help sheet's card: an optional title over an optional rich-text caption (a
// note's inline styles kept), with an optional widget at the trailing side. Both texts wrap and take
// their full height; the row is at least 42 high with 6 above and below.

#include "kit/qt/KitWidget.h"
#include "updates/DuziParsedNotes.h"

#include <optional>
#include <vector>

class QTextDocument;

namespace vorn {

class DuziNoteRow : public KitWidget {
public:
    DuziNoteRow(std::optional<QString> title, std::optional<std::vector<DuziStyledRun>> caption, QWidget* trailing = nullptr,
                QWidget* parent = nullptr);
    ~DuziNoteRow() override;

    static std::vector<DuziStyledRun> plainRuns(const QString& text);
    // The caption as the row shows it (HTML of the runs).
    static QString html(const std::vector<DuziStyledRun>& runs);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double textWidth(int width) const;
    void prepare(double width) const;

    std::optional<QString> title_;
    std::optional<std::vector<DuziStyledRun>> caption_;
    QWidget* trailing_;
    std::unique_ptr<QTextDocument> titleText_;
    std::unique_ptr<QTextDocument> captionText_;
    mutable bool lastDark_ = true;
};

} // namespace vorn
