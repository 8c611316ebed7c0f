// The production Ui on real (offscreen) widgets: each modal window is answered by a zero-delay timer
// that finds it as the active modal widget and clicks, as a user would.
#include "QtUi.h"

#include "GuiTestApp.h"
#include "MessageCatalog.h"
#include "PrintOutputDialog.h"
#include "frmMuestraDetalle.h"
#include "modCfgAplicacion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh QtUi over the built-in catalog. TearDown resets the busy count and then
// checks that no override cursor remains, so an hourglass a test leaves behind fails that test
// instead of leaking into the next.
class QtUiTest : public ::testing::Test
{
protected:
    // guiTestApp is called once per suite, before any widget is made.
    static void SetUpTestSuite() { guiTestApp(); }
    void TearDown() override
    {
        ui.resetBusy();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Runs `act` on the next modal window of type W once it is up; fails the test if none comes.
    template <typename W> void whenShown(std::function<void(W&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "no modal " << W::staticMetaObject.className() << " is up";
                // Closing whatever other modal window is up lets the blocking call return, so the
                // test fails instead of hanging.
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            act(*window);
        });
    }

    // The captions are sorted so the comparison does not depend on the order of the buttons in the
    // box.
    static QStringList captions(QMessageBox& box)
    {
        QStringList texts;
        for (QAbstractButton* b : box.buttons())
            texts << b->text();
        texts.sort();
        return texts;
    }

    // catalog is declared before ui, so it is built before ui is constructed over it.
    MessageCatalog catalog = MessageCatalog::builtIn();
    QtUi ui{catalog};
};

TEST_F(QtUiTest, MessageBoxesShowTheButtonsAndIconOfTheirStyle)
{
    struct Case
    {
        int style;
        QStringList captions; // sorted
        QMessageBox::Icon icon;
        const char* click;
        int answer;
    };
    // Each style is a sum of a button set and an icon flag, as in YesNo + Question. Each case
    // gives the sorted captions and the icon it expects, the caption to click, and the answer that
    // click must return.
    const Case cases[] = {
        {MsgStyle::OkOnly, {"Aceptar"}, QMessageBox::NoIcon, "Aceptar", MsgButton::Ok},
        {MsgStyle::Information, {"Aceptar"}, QMessageBox::Information, "Aceptar", MsgButton::Ok},
        {MsgStyle::YesNo + MsgStyle::Question, {"No", "Sí"}, QMessageBox::Question, "Sí", MsgButton::Yes},
        {MsgStyle::YesNo + MsgStyle::Question, {"No", "Sí"}, QMessageBox::Question, "No", MsgButton::No},
        {MsgStyle::YesNoCancel + MsgStyle::Exclamation,
         {"Cancelar", "No", "Sí"},
         QMessageBox::Warning,
         "Cancelar",
         MsgButton::Cancel},
        {MsgStyle::OkCancel + MsgStyle::Critical,
         {"Aceptar", "Cancelar"},
         QMessageBox::Critical,
         "Aceptar",
         MsgButton::Ok},
        {MsgStyle::AbortRetryIgnore,
         {"Anular", "Omitir", "Reintentar"},
         QMessageBox::NoIcon,
         "Omitir",
         MsgButton::Ignore},
        {MsgStyle::RetryCancel,
         {"Cancelar", "Reintentar"},
         QMessageBox::NoIcon,
         "Reintentar",
         MsgButton::Retry},
    };
    // A fresh answer is armed before each messageBox call, because each timer fires only once.
    for (const Case& c : cases) {
        QStringList seen;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            seen = captions(box);
            icon = box.icon();
            title = box.windowTitle();
            // The table holds UTF-8 literals, so "Sí" must pass through fromUtf8 before it is
            // compared with the button text.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == QString::fromUtf8(c.click)) b->click();
        });
        EXPECT_EQ(ui.messageBox(QStringLiteral("Control de Herramientas"), QStringLiteral("Texto"), c.style),
                  c.answer)
            << "style " << c.style << ", clicking " << c.click;
        EXPECT_EQ(seen, c.captions) << "style " << c.style;
        EXPECT_EQ(icon, c.icon) << "style " << c.style;
        EXPECT_EQ(title, QStringLiteral("Control de Herramientas"));
    }
}

TEST_F(QtUiTest, EscapeAnswersCancelOrTheOnlyButton)
{
    // reject is what Escape does. It must return Cancel where the box has one, and Ok where Ok is
    // the only button.
    for (const auto& [style, answer] :
         {std::pair{MsgStyle::OkCancel, MsgButton::Cancel}, std::pair{MsgStyle::OkOnly, MsgButton::Ok},
          std::pair{MsgStyle::YesNoCancel, MsgButton::Cancel}}) {
        whenShown<QMessageBox>([](QMessageBox& box) { box.reject(); });
        EXPECT_EQ(ui.messageBox(QStringLiteral("T"), QStringLiteral("x"), style), answer)
            << "style " << style;
    }
}

// Busy levels are counted; the override cursor goes away only when the count returns to zero.
TEST_F(QtUiTest, TheHourglassNestsAndIsResetByTheErrorReporter)
{
    ui.pushBusy();
    ui.pushBusy();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.popBusy();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "still one level deep";

    // A message box under the hourglass shows the normal pointer, and the hourglass comes back after.
    Qt::CursorShape during = Qt::WaitCursor;
    // The cursor is read while the box is open, and the hourglass is one level deep at that
    // moment.
    whenShown<QMessageBox>([&](QMessageBox& box) {
        during = QApplication::overrideCursor()->shape();
        box.accept();
    });
    ui.messageBox(QStringLiteral("T"), QStringLiteral("x"), 0);
    EXPECT_EQ(during, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // resetBusy drops every level at once. A popBusy on a depth of zero then leaves no cursor and
    // does not underflow the count.
    ui.pushBusy();
    ui.resetBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui.busyDepth(), 0);
    ui.popBusy(); // a guard that outlived the reset
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtUiTest, DetailBoxNumbersTheDetails)
{
    QString details;
    QString message;
    // The dialog's text is read before the close button is clicked, while the window still exists.
    whenShown<frmMuestraDetalle>([&](frmMuestraDetalle& d) {
        details = d.txtDetallesAMostrar->toPlainText();
        message = d.lblmsgPrincipal->text();
        EXPECT_TRUE(d.txtDetallesAMostrar->isReadOnly());
        d.cmdCerrar->click();
    });
    ui.detailBox(QStringLiteral("T"), QStringLiteral("Pendientes:"), {"T-001", "T-002"});
    EXPECT_EQ(message, QStringLiteral("Pendientes:"));
    // Each detail is numbered from 1 and followed by a blank line.
    EXPECT_EQ(details, QStringLiteral("1. T-001\n\n2. T-002\n\n"));
    EXPECT_EQ(frmMuestraDetalle::textoDetalles({}), QString()) << "no details, an empty box";
}

TEST_F(QtUiTest, PrintOutputChoice)
{
    // OK stays disabled while PDF is chosen and the path is empty. The chosen path has no suffix,
    // and the result shows that ".pdf" is appended.
    whenShown<PrintOutputDialog>([](PrintOutputDialog& d) {
        d.pdfButton()->click();
        EXPECT_FALSE(d.okButton()->isEnabled()) << "a PDF file needs its path";
        d.pathEdit()->setText(QStringLiteral("/tmp/existencias"));
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.okButton()->click();
    });
    PrintChoice choice = ui.choosePrintOutput(QStringLiteral("Existencias"));
    EXPECT_EQ(choice.target, PrintTarget::PdfFile);
    EXPECT_EQ(choice.pdfPath, QStringLiteral("/tmp/existencias.pdf")) << "the suffix is added";

    // Choosing the printer needs no path.
    whenShown<PrintOutputDialog>([](PrintOutputDialog& d) {
        d.printerButton()->click();
        d.okButton()->click();
    });
    EXPECT_EQ(ui.choosePrintOutput(QString()).target, PrintTarget::Printer);

    // Rejecting gives Cancel and an empty path, even though a path was typed.
    whenShown<PrintOutputDialog>([](PrintOutputDialog& d) {
        d.pdfButton()->click();
        d.pathEdit()->setText(QStringLiteral("/tmp/x.pdf"));
        d.reject();
    });
    choice = ui.choosePrintOutput(QString());
    EXPECT_EQ(choice.target, PrintTarget::Cancel);
    EXPECT_TRUE(choice.pdfPath.isEmpty());
}

TEST_F(QtUiTest, PrintOutputDialogBrowsesThroughItsCallback)
{
    QString askedWith;
    // The dialog is built with a browse callback that receives the current path and returns the
    // new one, so the test opens no file dialog. Before setChoice, the choice defaults to Preview.
    PrintOutputDialog dialog(catalog, QString(), [&](const QString& current) {
        askedWith = current;
        return QStringLiteral("/home/ana/reporte.pdf");
    });
    EXPECT_EQ(dialog.choice().target, PrintTarget::Preview);
    dialog.setChoice({PrintTarget::PdfFile, QStringLiteral("/tmp/viejo.pdf")});
    // The browse button is found by its caption.
    const auto browse = dialog.findChildren<QPushButton*>();
    for (QPushButton* b : browse)
        if (b->text() == QStringLiteral("Examinar...")) b->click();
    EXPECT_EQ(askedWith, QStringLiteral("/tmp/viejo.pdf"));
    EXPECT_EQ(dialog.choice().pdfPath, QStringLiteral("/home/ana/reporte.pdf"));
    dialog.setChoice({PrintTarget::Printer, {}});
    EXPECT_EQ(dialog.choice().target, PrintTarget::Printer);
}

TEST_F(QtUiTest, ExecRunsTheDialogModally)
{
    // The same dialog object is run twice, and exec hands back each run's own result code.
    QDialog dialog;
    whenShown<QDialog>([](QDialog& d) { d.accept(); });
    EXPECT_EQ(ui.exec(dialog), QDialog::Accepted);
    whenShown<QDialog>([](QDialog& d) { d.reject(); });
    EXPECT_EQ(ui.exec(dialog), QDialog::Rejected);
}

// A dialog the user made bigger opens that big next time, in a new window of the same name; one never
// resized, or one of fixed size, leaves nothing stored.
TEST_F(QtUiTest, ADialogOpensAtTheSizeTheUserLastGaveIt)
{
    // The settings file lives in a temporary folder, so the test writes to no real configuration.
    QTemporaryDir folder;
    modCfgAplicacion settings(folder.filePath(QStringLiteral("toolcrib.ini")));
    ui.rememberDialogSizes(&settings);
    // Each call makes a new dialog with the given object name. The size is stored under
    // TamanoDialogo_ plus that name as "WxH", which is how a later dialog of the same name finds
    // it.
    const auto named = [](const char* name) {
        auto dialog = std::make_unique<QDialog>();
        dialog->setObjectName(QString::fromLatin1(name));
        (new QVBoxLayout(dialog.get()))->addWidget(new QLabel(QStringLiteral("Notas del resguardo")));
        return dialog;
    };

    auto first = named("frmNotas");
    whenShown<QDialog>([](QDialog& d) { d.accept(); });
    ui.exec(*first);
    EXPECT_EQ(settings.read(0, QStringLiteral("TamanoDialogo_frmNotas"), QString()), QString())
        << "not resized, nothing to keep";

    auto resized = named("frmNotas");
    whenShown<QDialog>([](QDialog& d) {
        d.resize(640, 480);
        d.accept();
    });
    ui.exec(*resized);
    EXPECT_EQ(settings.read(0, QStringLiteral("TamanoDialogo_frmNotas"), QString()),
              QStringLiteral("640x480"));

    auto again = named("frmNotas");
    QSize opened;
    whenShown<QDialog>([&opened](QDialog& d) {
        opened = d.size();
        d.accept();
    });
    ui.exec(*again);
    EXPECT_EQ(opened, QSize(640, 480));

    auto fixed = named("frmFijo");
    // A dialog whose layout fixes its size stores nothing, even though it is resized to 900x700.
    fixed->layout()->setSizeConstraint(QLayout::SetFixedSize);
    whenShown<QDialog>([](QDialog& d) {
        d.resize(900, 700);
        d.accept();
    });
    ui.exec(*fixed);
    EXPECT_EQ(settings.read(0, QStringLiteral("TamanoDialogo_frmFijo"), QString()), QString());
    // ui outlives this local settings object, so the pointer is cleared before settings is
    // destroyed.
    ui.rememberDialogSizes(nullptr);
}

TEST(QtUiFilters, FilterStringsJoinCaptionsAndPatterns)
{
    // Each entry becomes a caption with its patterns in parentheses, and entries are joined by
    // ";;". Semicolons become spaces, and an empty pattern becomes "*".
    EXPECT_EQ(QtUi::filterString({{"Imágenes PNG", "*.png;*.PNG"}, {"Todos", ""}}),
              QStringLiteral("Imágenes PNG (*.png *.PNG);;Todos (*)"));
    // Mixed separators, with or without spaces, collapse to single spaces.
    EXPECT_EQ(QtUi::filterString({{"Imágenes", "*.png *.jpg; *.bmp"}}),
              QStringLiteral("Imágenes (*.png *.jpg *.bmp)"));
    EXPECT_TRUE(QtUi::filterString({}).isEmpty());
}

} // namespace
