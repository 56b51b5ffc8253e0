// A small app with a menu bar for the end-to-end test: File › Save (Ctrl+S), File › Export › PDF…,
// Edit › Disabled Item. It prints the text of every menu item it runs, one per line.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Menu Test");
    auto report = [](QAction* action) {
        std::printf("%s\n", action->text().toStdString().c_str());
        std::fflush(stdout);
    };
    QMenu* file = window.menuBar()->addMenu("File");
    QAction* save = file->addAction("Save");
    save->setShortcut(QKeySequence("Ctrl+S"));
    QMenu* exportMenu = file->addMenu("Export");
    exportMenu->addAction("PDF\u2026");
    QMenu* edit = window.menuBar()->addMenu("Edit");
    edit->addAction("Disabled Item")->setEnabled(false);
    QObject::connect(window.menuBar(), &QMenuBar::triggered, report);
    window.resize(320, 200);
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
