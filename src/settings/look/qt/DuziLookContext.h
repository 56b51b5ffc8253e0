#pragma once
// What the look sub-tabs' sections are built from: the look editor, the root view, the search and the
// tour, the designs' colours, and the list of refreshers that redraw the built controls from the
// published configuration (controls keep no copy of what they show).

#include "settings/look/DuziLookEditor.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vorn {

class DuziCard;
class DuziDesignPieces;
class DuziRow;
class DuziSearchGlowState;
class DuziSearchJump;
class DuziSettingsView;
class DuziSliderControl;

struct DuziLookContext {
    DuziLookEditor& editor;
    DuziSettingsView& view;
    DuziSearchJump* jump = nullptr;
    DuziSearchGlowState* glow = nullptr;
    // The designs' own colours; none draws the design's highlight as the program's blue.
    const DuziDesignPieces* pieces = nullptr;
    std::function<bool()> systemIsDark = [] { return true; };
    std::function<bool()> reduceMotion = [] { return false; };
    std::vector<std::function<void()>>* refreshers = nullptr;
    // Keeps the editor (and its pending replay) alive while a view built over it is shown.
    std::shared_ptr<DuziLookEditor> owner;

    void onRefresh(std::function<void()> refresh) const
    {
        if (refreshers) refreshers->push_back(std::move(refresh));
    }
    DuziCard* card() const;
    // A row with the look column's label width and wrapping.
    DuziRow* row(const QString& title, std::optional<QString> caption, QWidget* control, double minWrappedWords = 240) const;
    // A slider row over a number of the effective look.
    DuziRow* lookSlider(const QString& title, const QString& caption, double DuziAppearance::*field, double lower, double upper,
                        bool multiple, std::optional<double> defaultValue) const;
    // A slider row over any binding.
    DuziRow* slider(const QString& title, const QString& caption, std::function<double()> read, std::function<void(double)> write,
                    double lower, double upper, bool multiple, std::optional<double> defaultValue) const;
    // A switch row; the switch reads out the row's title.
    DuziRow* toggle(const QString& title, std::optional<QString> caption, std::function<bool()> read,
                    std::function<void(bool)> write) const;
};

// The row title and section names the column registers for the settings search.
void setSearchAnchors(QWidget* widget, const std::vector<std::string>& anchors);

} // namespace vorn
