#include "toolkit/render/TextShaper.h"

#include "toolkit/layer/Layer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Pixel size at which text is laid out before it is scaled to its size.
constexpr double kReferenceSize = 128;
constexpr std::size_t kMostTexts = 2048;
constexpr std::size_t kMostGlyphs = 4096;

} // namespace

void TextShaper::clear()
{
    texts_.clear();
    textCount_ = 0;
    glyphs_.clear();
}

const ShapedText& TextShaper::shape(const TextLayer& text)
{
    TextLayer layout = text;
    layout.anchor = {};
    layout.colour = {};
    const std::size_t hash = hashLayer(Layer(layout));
    if (auto found = texts_.find(hash); found != texts_.end())
        for (const Entry& entry : found->second)
            if (entry.layout == layout)
                return entry.shaped;
    if (textCount_ >= kMostTexts) {
        texts_.clear();
        textCount_ = 0;
    }

    QFont font(QString::fromStdString(text.fontFamily));
    font.setPixelSize(static_cast<int>(kReferenceSize));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(text.weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    const double factor = text.size > 0 && std::isfinite(text.size) ? text.size / kReferenceSize : 0;

    const QString string = QString::fromStdString(text.text);
    QTextLayout textLayout(string, font);
    QTextOption option;
    option.setWrapMode(text.maxWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    textLayout.setTextOption(option);
    const double lineWidth = text.maxWidth > 0 && factor > 0 ? text.maxWidth / factor : 1e7;
    double height = 0;
    double widest = 0;
    textLayout.beginLayout();
    for (int guard = 0; guard < 10000; ++guard) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    textLayout.endLayout();
    const double boxWidth = text.maxWidth > 0 ? lineWidth : widest;

    ShapedText shaped;
    QPainterPath& path = shaped.path;
    for (int i = 0; i < textLayout.lineCount(); ++i) {
        const QTextLine line = textLayout.lineAt(i);
        double shift = 0;
        if (text.alignment == TextAlignment::centre)
            shift = (boxWidth - line.naturalTextWidth()) / 2;
        else if (text.alignment == TextAlignment::trailing)
            shift = boxWidth - line.naturalTextWidth();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QString face = raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/') +
                                 QString::number(int(raw.weight()));
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                // Outlines are the costly part of text; labels share most of their glyphs.
                auto cached = glyphs_.find({face, glyphs[g]});
                if (cached == glyphs_.end()) {
                    if (glyphs_.size() >= kMostGlyphs)
                        glyphs_.clear();
                    cached = glyphs_.emplace(std::make_pair(face, glyphs[g]), raw.pathForGlyph(glyphs[g])).first;
                }
                QPainterPath glyph = cached->second;
                glyph.translate(positions[g] + QPointF(shift, 0));
                path.addPath(glyph);
            }
        }
    }
    double left = 0;
    if (text.alignment == TextAlignment::centre)
        left = -boxWidth / 2;
    else if (text.alignment == TextAlignment::trailing)
        left = -boxWidth;
    path = QTransform(factor, 0, 0, factor, left * factor, -height * factor / 2).map(path);
    path.setFillRule(Qt::WindingFill);

    // Measures, in points.
    const QFontMetricsF metrics(font);
    TextMeasure& measure = shaped.measure;
    measure.width = widest * factor;
    measure.height = height * factor;
    measure.ascent = metrics.ascent() * factor;
    measure.descent = metrics.descent() * factor;
    measure.lines = textLayout.lineCount();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, string);
    int previous = 0;
    for (int next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        const QTextLine line = textLayout.lineForTextPosition(previous);
        double advance = 0;
        if (line.isValid()) {
            const QTextLine endLine = textLayout.lineForTextPosition(next);
            const double end = endLine.isValid() && endLine.lineNumber() == line.lineNumber() ? line.cursorToX(next)
                                                                                               : line.naturalTextWidth();
            advance = std::max(0.0, end - line.cursorToX(previous));
        }
        measure.advances.push_back(advance * factor);
        previous = next;
    }

    ++textCount_;
    auto& bucket = texts_[hash];
    bucket.push_back({layout, std::move(shaped)});
    return bucket.back().shaped;
}

} // namespace vorn
