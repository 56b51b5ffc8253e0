// Entry point: the Qt application. The launch sequence and the controller are wired here.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
