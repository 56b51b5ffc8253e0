#pragma once
// What the update row's widget tests share: the application, the artifacts folder, a click, the
// shown children of a kind, and a host painted like the About page's card.

#include "kit/ContentScale.h"
#include "kit/qt/KitWidget.h"

#include "../../support/WidgetClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <filesystem>
#include <vector>

namespace vorn::updates_test {

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "updates-qt-tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

inline std::filesystem::path artifacts()
{
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "updatesqt";
    std::filesystem::create_directories(folder);
    return folder;
}

using test::click;

template <class T>
std::vector<T*> childrenOf(QWidget* root)
{
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child); typed && !child->isHidden()) found.push_back(typed);
    return found;
}

// A card-coloured host like the About page's update card.
class Host : public KitWidget {
public:
    explicit Host(bool dark)
    {
        environmentValues().dark = dark;
        resize(static_cast<int>(toPixels(380)), static_cast<int>(toPixels(110)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), environment().dark ? QColor(44, 44, 46) : QColor(236, 236, 238));
    }
};

} // namespace vorn::updates_test
