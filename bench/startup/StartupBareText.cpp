// The second reference of the start-up benchmark: a bare Qt main window with one menu title, shown and
// painted once. Painting text sets up the fonts (fontconfig reading its configuration, FreeType, HarfBuzz),
// which the bare window never does and any window with a caption on it must.
#include "FirstPaint.h"

#include <QApplication>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint filter;
    app.installEventFilter(&filter);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Archivo"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
