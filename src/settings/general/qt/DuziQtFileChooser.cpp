#include "settings/general/qt/DuziQtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QString>

namespace vorn {

namespace {

std::optional<std::string> runPanel(QWidget* parent, QFileDialog::AcceptMode mode, std::string_view message,
                                    std::string_view proposedName)
{
    // A child of the window, so it is modal over it; held through a guard, since a window taken apart
    // while the panel runs deletes the panel with it, and then the choice counts as cancelled. The
    // desktop's own dialog (the portal's, GTK's or KDE's, with the user's bookmarks) is used where
    // the desktop has one.
    QPointer<QFileDialog> panel = new QFileDialog(parent);
    panel->setObjectName(DuziQtFileChooser::panelName);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAcceptMode(mode);
    panel->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("JSON (*.json)"));
    panel->setDefaultSuffix(QStringLiteral("json"));
    panel->setWindowTitle(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    panel->setDirectory(QDir::home());
    if (!proposedName.empty())
        panel->selectFile(QString::fromUtf8(proposedName.data(), static_cast<qsizetype>(proposedName.size())));
    const int result = panel->exec();
    if (!panel) return std::nullopt;
    const QStringList chosen = panel->selectedFiles();
    delete panel.data();
    if (result != QDialog::Accepted) return std::nullopt;
    if (chosen.size() != 1 || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front().toStdString();
}

} // namespace

std::vector<std::string> DuziQtFileChooser::chooseItems(const DuziItemChoice& choice)
{
    auto text = [](const std::string& value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); };
    QPointer<QFileDialog> panel = new QFileDialog(parent_);
    panel->setObjectName(DuziQtFileChooser::panelName);
    // The desktop's own dialogs pick files or folders, never either: a choice that takes both uses the
    // toolkit's panel, which can switch as the selection moves; every other choice the desktop's.
    if (choice.foldersAllowed) panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's panel picks either files or one folder; a folder is taken by choosing it and pressing the
    // accepting button, so folders are offered through the directory mode only when nothing else is.
    panel->setFileMode(choice.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (choice.foldersAllowed) panel->setOption(QFileDialog::DontResolveSymlinks, true);
    if (choice.desktopEntriesOnly) panel->setNameFilter(QStringLiteral("Applications (*.desktop)"));
    panel->setWindowTitle(text(choice.message));
    panel->setLabelText(QFileDialog::Accept, text(choice.prompt));
    panel->setDirectory(choice.startFolder.empty() ? QDir::home() : QDir(text(choice.startFolder)));
    if (choice.foldersAllowed) {
        // A folder double-clicked opens; a folder selected and accepted is the choice.
        QObject::connect(panel.data(), &QFileDialog::currentChanged, panel.data(), [panel](const QString& path) {
            if (panel && QFileInfo(path).isDir()) panel->setFileMode(QFileDialog::Directory);
            else if (panel) panel->setFileMode(QFileDialog::ExistingFiles);
        });
    }
    const int result = panel->exec();
    if (!panel) return {};
    const QStringList chosen = panel->selectedFiles();
    delete panel.data();
    if (result != QDialog::Accepted) return {};
    std::vector<std::string> paths;
    for (const QString& path : chosen) {
        if (path.isEmpty()) continue;
        paths.push_back(path.toStdString());
        if (!choice.multiple) break;
    }
    return paths;
}

std::optional<std::string> DuziQtFileChooser::chooseFileToOpen(std::string_view message)
{
    return runPanel(parent_, QFileDialog::AcceptOpen, message, {});
}

std::optional<std::string> DuziQtFileChooser::chooseFileToSave(std::string_view proposedName, std::string_view message)
{
    return runPanel(parent_, QFileDialog::AcceptSave, message, proposedName);
}

} // namespace vorn
