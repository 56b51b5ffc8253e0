#include "actions/qt/DuziQtRunnerFeedback.h"

#include "actions/qt/DuziFailureStrip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace vorn {

DuziQtRunnerFeedback::DuziQtRunnerFeedback(std::function<bool()> playsFeedback, std::function<void()> playErrorSound)
    : playsFeedback_(std::move(playsFeedback)), playErrorSound_(std::move(playErrorSound))
{
    hideTimer_.setSingleShot(true);
    QObject::connect(&hideTimer_, &QTimer::timeout, [this] {
        if (strip_) strip_->hide();
    });
}

DuziQtRunnerFeedback::~DuziQtRunnerFeedback() = default;

void DuziQtRunnerFeedback::beep() { QApplication::beep(); }

void DuziQtRunnerFeedback::playErrorSound()
{
    if (playErrorSound_) playErrorSound_();
}

void DuziQtRunnerFeedback::showFailure(const std::string& message, double seconds)
{
    hideTimer_.stop();
    if (!strip_) {
        strip_ = std::make_unique<QLabel>();
        strip_->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                               | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        strip_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        strip_->setAlignment(Qt::AlignCenter);
        strip_->setFixedSize(400, 36);
        strip_->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(30, 30, 30, 230); color: white; border-radius: 10px; }"));
    }
    strip_->hide();
    strip_->setPixmap(DuziFailureStrip::render(QString::fromStdString(message), strip_->width(), strip_->height(),
                                               strip_->devicePixelRatioF()));
    strip_->setToolTip(QString::fromStdString(message));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        strip_->move(area.center().x() - strip_->width() / 2, area.top() + 12);
    }
    strip_->show();
    hideTimer_.start(static_cast<int>(seconds * 1000));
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
