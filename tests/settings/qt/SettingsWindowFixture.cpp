#include "SettingsWindowFixture.h"

#include <QCoreApplication>
#include <QImage>

namespace vorn::test {

void ensureSettingsApplication()
{
    static int argc = 1;
    static char name[] = "settings";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // lives until the test program ends
}

void settle(FakeScheduler& scheduler, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scheduler.runPending();
    }
}

std::filesystem::path settingsArtifacts()
{
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "settings";
    std::filesystem::create_directories(folder);
    return folder;
}

QImage shoot(QWidget& widget, const std::string& name)
{
    const QImage image = widget.grab().toImage();
    image.save(QString::fromStdString((settingsArtifacts() / (name + ".png")).string()));
    return image;
}

QWidget* findByName(QWidget* root, const QString& name)
{
    if (!root) return nullptr;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->accessibleName() == name && child->isVisible()) return child;
    return nullptr;
}

} // namespace vorn::test
