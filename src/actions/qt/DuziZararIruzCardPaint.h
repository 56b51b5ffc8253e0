#pragma once
// What both lock cards paint alike, from the settings kit's pieces: the floating glass with its shadow,
// the solid pill with the kit's run arrow, the quiet pill, and text measured and drawn in the card's
// fonts.

#include "actions/lock/DuziLockCard.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace vorn {

struct KitEnvironment;

QColor duziGreyColour(const DuziGrey& grey);
QFont duziCardFont(const QWidget* widget, double size, int weight, double tracking = 0);
// The height of `text` wrapped in `width`.
double duziTextHeight(const QWidget* widget, const QFont& font, const QString& text, double width);

void paintZararIruzCardGlass(QPainter& painter, const DuziLockRect& card, const KitEnvironment& env);
// The solid pill: fill and ink swap with the scheme; the run arrow turns active as `active` goes 0 … 1.
void paintDuziPillLabel(QPainter& painter, const QWidget* widget, const QRectF& rect, const QString& title,
                        double active, bool dark);
// The natural width of a solid pill with `title`.
double duziPillLabelWidth(const QWidget* widget, const QString& title);
void paintDuziQuietPillLabel(QPainter& painter, const QWidget* widget, const QRectF& rect, const QString& title,
                             bool dark);
double duziQuietPillLabelWidth(const QWidget* widget, const QString& title);

} // namespace vorn
