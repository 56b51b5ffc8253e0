#include "actions/qt/DuziQtRunnerFeedback.h"

#include "actions/qt/DuziFailureStrip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace vorn {

DuziQtRunnerFeedback::DuziQtRunnerFeedback(ShowStrip showStrip, std::function<bool()> playsFeedback,
                                           std::function<void()> playErrorSound)
    : playsFeedback_(std::move(playsFeedback)), playErrorSound_(std::move(playErrorSound)), showStrip_(std::move(showStrip))
{
}

DuziQtRunnerFeedback::~DuziQtRunnerFeedback() = default;

void DuziQtRunnerFeedback::beep() { QApplication::beep(); }

void DuziQtRunnerFeedback::playErrorSound()
{
    if (playErrorSound_) playErrorSound_();
}

void DuziQtRunnerFeedback::showFailure(const std::string& message, double seconds)
{
    if (!showStrip_) return;
    const QString text = QString::fromStdString(message);
    showStrip_(seconds, [text](QWidget* strip) -> QWidget* {
        auto* row = new QLabel(strip);
        row->setObjectName(QStringLiteral("message"));
        row->setFixedSize(strip->size());
        row->setPixmap(DuziFailureStrip::render(text, strip->width(), strip->height(), strip->devicePixelRatioF()));
        row->setAccessibleName(text);
        return row;
    });
}

bool DuziQtRunnerFeedback::anyOwnPanelVisible() const
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        const bool panel = type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
        if (panel && window->isVisible() && window->windowOpacity() > 0.01) return true;
    }
    return false;
}

} // namespace vorn
