#pragma once
// A piece of the settings window for the widget tests of components that pages host: the window
// background in a scheme, a prompt layer for their menus and dialogs, clicks and keys, and a
// screenshot kept under test-artifacts/<folder>.

#include "WidgetClick.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VDWindowBackgroundView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <filesystem>
#include <memory>
#include <string>

namespace vorn::test {

inline void ensureComponentApplication()
{
    static int argc = 1;
    static char name[] = "settings-components";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

struct SettingsComponentStage {
    std::unique_ptr<KitWidget> root;
    VDWindowBackgroundView* background = nullptr;
    DuziPromptCenter prompts{[] { return Vec2{200, 160}; }};
    DuziPromptLayer* layer = nullptr;

    SettingsComponentStage(bool dark, double width, double height)
    {
        ensureComponentApplication();
        root = std::make_unique<KitWidget>();
        root->setEnvironmentValues({dark, VornMaterial::plain, 0.5, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
        root->resize(static_cast<int>(toPixels(width)), static_cast<int>(toPixels(height)));
        background = new VDWindowBackgroundView(root.get());
        background->setGeometry(root->rect());
    }
    // The prompt layer goes on top of everything placed before it.
    void addPromptLayer()
    {
        layer = new DuziPromptLayer(prompts, root.get());
        layer->setGeometry(root->rect());
        layer->raise();
    }
    static void settle(int milliseconds = 60)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            QApplication::processEvents();
            QThread::msleep(2);
        } while (timer.elapsed() < milliseconds);
    }
    QImage shoot(const std::string& folder, const std::string& name)
    {
        root->show();
        settle(350);
        const auto path = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / folder;
        std::filesystem::create_directories(path);
        const QImage image = root->grab().toImage();
        image.save(QString::fromStdString((path / (name + ".png")).string()));
        return image;
    }
};

inline void key(QWidget* widget, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Chooses the entry of the open glass menu by its title; false when there is none.
inline bool chooseMenuEntry(DuziPromptCenter& prompts, const std::string& title)
{
    const auto menu = prompts.menu().value();
    if (!menu) return false;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].title == title) {
            prompts.choose(menu->id, i);
            return true;
        }
    return false;
}

} // namespace vorn::test
