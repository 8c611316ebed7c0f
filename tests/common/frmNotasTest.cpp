// The notes dialog as the document screens open it: read only or to edit, closed with its button or
// with Escape, and what it hands back each time.
#include "frmNotas.h"

#include "GuiTestApp.h"
#include "MessageCatalog.h"
#include "ScriptedUi.h"
#include "TestFolders.h"
#include "modErrYMsg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class frmNotasTest : public ::testing::Test
{
protected:
    void SetUp() override { guiTestApp(); }

    TestFolders folders;
    MessageCatalog catalog = MessageCatalog::builtIn();
    ScriptedUi ui;
    modErrYMsg messages{catalog, ui, folders.path(QStringLiteral("errores.log"))};
};

TEST_F(frmNotasTest, HandsBackTheNotesOnlyWhenClosedWithItsButtonAndEditable)
{
    struct Caso
    {
        const char* nombre;
        bool soloLectura;
        bool conBoton; // cmdCerrar, else Escape
        QString esperado;
    };
    const QString original = QStringLiteral("Entregar con estuche.\nRevisar la batería.");
    const QString escrito = QStringLiteral("Entregado sin estuche.");
    const Caso casos[] = {
        {"edited and closed", false, true, escrito},
        {"edited and escaped", false, false, original},
        {"read only and closed", true, true, original},
    };
    for (const Caso& c : casos) {
        ui.answerExecAs<frmNotas>([&](frmNotas& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Notas"));
            EXPECT_EQ(d.txtNota->toPlainText(), original) << c.nombre;
            EXPECT_EQ(d.txtNota->isReadOnly(), c.soloLectura) << c.nombre;
            // Typing reaches the box only when it may be edited.
            d.txtNota->selectAll();
            QTest::keyClicks(d.txtNota, escrito);
            if (c.conBoton)
                d.cmdCerrar->click();
            else
                QTest::keyClick(d.txtNota, Qt::Key_Escape);
            return d.result();
        });
        EXPECT_EQ(frmNotas::muestra(ui, messages, original, c.soloLectura), c.esperado) << c.nombre;
    }
}

} // namespace
