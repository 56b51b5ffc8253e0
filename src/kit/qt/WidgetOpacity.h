#pragma once
// A widget drawn at less than full opacity, through an opacity effect it keeps only while it needs
// one: at full opacity the effect goes, so the widget is drawn straight again.

class QWidget;

namespace vorn {

// `opacity` is clamped to 0…1.
void setWidgetOpacity(QWidget* widget, double opacity);

} // namespace vorn
