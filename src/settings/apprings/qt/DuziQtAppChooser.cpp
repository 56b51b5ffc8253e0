#include "settings/apprings/qt/DuziQtAppChooser.h"

#include <QFileDialog>
#include <QPointer>

namespace vorn {

std::optional<std::string> chooseDesktopEntry(QWidget* parent, std::string_view message, const std::string& startFolder)
{
    QPointer<QFileDialog> panel = new QFileDialog(parent);
    panel->setObjectName(appChooserPanelName);
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("Applications (*.desktop)"));
    panel->setWindowTitle(QString::fromUtf8(message.data(), static_cast<int>(message.size())));
    panel->setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    if (!startFolder.empty()) panel->setDirectory(QString::fromStdString(startFolder));
    std::optional<std::string> chosen;
    if (panel->exec() == QDialog::Accepted && panel && !panel->selectedFiles().isEmpty())
        chosen = panel->selectedFiles().front().toStdString();
    delete panel;
    return chosen;
}

} // namespace vorn
