// The reference of the start-up benchmark: a bare Qt main window, shown and painted once.
#include "FirstPaint.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaint filter;
    app.installEventFilter(&filter);
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
