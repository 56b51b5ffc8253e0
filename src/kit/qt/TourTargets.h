#pragma once
// Marks widgets as places the welcome tour can point at. A marked widget reports its frame in its
// window's coordinates (content units) to the tour's listener whenever it moves, changes size, shows
// or hides (an absent frame: gone). Until the tour listens, marking costs one event filter and
// reports to nobody.

#include "kit/TourTargetMark.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vorn {

// `owner` tells two widgets of one target apart (the widget's address).
using TourTargetListener = std::function<void(const TourTargetMark& mark, const void* owner, std::optional<Box> frame)>;

// Installed by the tour; an empty function stops the reports. A new listener hears every marked
// widget at once.
void setTourTargetListener(TourTargetListener listener);
// Every marked widget reports again: a move of an ancestor (a scroll) moves it without telling it.
void reportTourTargets();
// A visible widget marked with `target`, for scrolling it into view; none when none is on screen.
QWidget* visibleTourTarget(const std::string& target);

// Marks `widget` for as long as it lives; marking it again replaces the mark.
void markTourTarget(QWidget* widget, TourTargetMark mark);
void unmarkTourTarget(QWidget* widget);

} // namespace vorn
