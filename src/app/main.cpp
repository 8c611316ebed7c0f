// The toolcrib executable. For now it opens an empty main window; start-up grows with the shell.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toolcrib"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Control de Herramientas"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
