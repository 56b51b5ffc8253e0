#include "SettingsWindowFixture.h"

#include "kit/qt/KitAnimator.h"
#include "TestArtifacts.h"

#include <QCoreApplication>
#include <QThread>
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

double& animationClock()
{
    // The window's fades and entrances run on a clock of the tests' own. A test that steps the
    // animators through a motion on a clock of its own keeps that clock: settling must not swap it for
    // one that has already run past the motion's end. This clock comes back whenever no clock is in
    // place, also after such a test restored the real ones.
    static double animationNow = 0;
    if (!KitAnimator::hasClock()) KitAnimator::setClock([] { return animationNow; });
    return animationNow;
}

void animationFrameAt(double at)
{
    animationClock() = at;
    // Long enough for the animators' 16 ms frame timers to see the new time.
    QThread::msleep(20);
    QCoreApplication::processEvents();
}

void settle(FakeScheduler& scheduler, int rounds)
{
    // The clock jumps past every animation's end at each settling, so what a test inspects and
    // shoots is the settled look.
    animationClock() += 5;
    for (int i = 0; i < rounds; ++i) {
        // Long enough for the animators' 16 ms frame timers to see the new time.
        if (i < 2) QThread::msleep(18);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scheduler.runPending();
    }
}

std::filesystem::path settingsArtifacts()
{
    return artifactFolder("settings");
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
