#include "GuiTestApp.h"

#include <QApplication>
#include <cstdlib>

QApplication& guiTestApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    if (QCoreApplication::instance())
        qFatal("guiTestApp: a QCoreApplication that is not a QApplication exists");
    // Without a display Qt would abort; the test runner sets offscreen, a developer's shell may not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "toolcrib-test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process on purpose: see the header.
    return *new QApplication(argc, argv);
}
