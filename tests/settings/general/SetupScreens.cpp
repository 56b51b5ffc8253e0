#include "SetupScreens.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VDWindowBackgroundView.h"

#include <QApplication>
#include <QPixmap>

#include <filesystem>

namespace vorn::test {

void ensureSetupApplication()
{
    static int argc = 1;
    static char name[] = "setup-exchange";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // lives until the test program ends
}

PromptWindow::PromptWindow(DuziPromptCenter& prompts)
{
    ensureSetupApplication();
    auto root = std::make_unique<KitWidget>();
    root->setEnvironmentValues({true, VornMaterial::frost, 0.6, VDDensity::normal, std::nullopt, std::nullopt, std::nullopt});
    root->resize(static_cast<int>(toPixels(880)), static_cast<int>(toPixels(652)));
    root->setWindowTitle(QStringLiteral("Vorn"));
    auto* background = new VDWindowBackgroundView(root.get());
    background->setGeometry(root->rect());
    new DuziPromptLayer(prompts, root.get());
    root_ = std::move(root);
}

PromptWindow::~PromptWindow() = default;

QWidget& PromptWindow::widget()
{
    return *root_;
}

QImage PromptWindow::shoot(const std::string& name)
{
    root_->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QImage image = root_->grab().toImage();
    const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "setup";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    return image;
}

} // namespace vorn::test
