/*
 * Modal dialog that edits the general configuration on four tabs: company data and logo; refresh
 * time, date format and options; background colour and grids; and command keys. gReFormLoad loads
 * a CfgGeneralValores into m_cargados and shows it. The widgets, plus members for the colour, the
 * grids and the logo change, hold the edits, and valores rebuilds a CfgGeneralValores from them on
 * top of m_cargados. guarda hands the old and new values to GuardaCfgGeneral, asks the main window
 * to re-apply its appearance when needed, and then either closes or, on a repeated key, stays open
 * with m_cargados advanced to what was written.
 */
#include "frmCfgGeneral.h"

#include "AppState.h"
#include "ListScreenHost.h"
#include "WindowsValues.h"
#include "clsCDImage.h"
#include "clsSrvConfiguracion.h"
#include "frmCfgRejillas.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionTabs = 4; // the tabs, and the dialog's own texts
constexpr int SeccionFormatos = 5;
constexpr int MsgTeclaRepetida = 647;
// Size of the logo preview; the picture is scaled to fit inside it, keeping its proportions.
const QSize TamanoLogo(240, 80);

} // namespace

frmCfgGeneral::frmCfgGeneral(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmCfgGeneral"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionTabs); };
    setWindowTitle(t(2871));
    auto* layout = new QVBoxLayout(this);
    tabCfg = new QTabWidget(this);
    layout->addWidget(tabCfg);

    // Empresa.
    auto* empresa = new QWidget(tabCfg);
    auto* formEmpresa = new QFormLayout(empresa);
    // The four one-line company fields, in the order Nombre, Rfc, Telefono, Departamento, as
    // muestra and valores use them; Nombre allows 255 characters and the others 100.
    for (int i = 0; i < 4; ++i) {
        txtGrupEmpresa[std::size_t(i)] = new QLineEdit(empresa);
        txtGrupEmpresa[std::size_t(i)]->setMaxLength(i == 0 ? 255 : 100);
        // Labels 2850 to 2853, one per field; the address uses label 2854.
        formEmpresa->addRow(t(2850 + i), txtGrupEmpresa[std::size_t(i)]);
    }
    rtfDomicilio = new QPlainTextEdit(empresa);
    rtfDomicilio->setTabChangesFocus(true);
    rtfDomicilio->setFixedHeight(70);
    formEmpresa->addRow(t(2854), rtfDomicilio);
    auto* filaLogo = new QHBoxLayout;
    picLogoEmpresa = new QLabel(empresa);
    picLogoEmpresa->setObjectName(QStringLiteral("picLogoEmpresa"));
    picLogoEmpresa->setFixedSize(TamanoLogo);
    picLogoEmpresa->setAlignment(Qt::AlignCenter);
    picLogoEmpresa->setFrameShape(QFrame::StyledPanel);
    cmdLogo = new QPushButton(t(2856), empresa);
    cmdQuitarLogo = new QPushButton(t(2857), empresa);
    filaLogo->addWidget(picLogoEmpresa);
    auto* botonesLogo = new QVBoxLayout;
    botonesLogo->addWidget(cmdLogo);
    botonesLogo->addWidget(cmdQuitarLogo);
    botonesLogo->addStretch(1);
    filaLogo->addLayout(botonesLogo);
    filaLogo->addStretch(1);
    formEmpresa->addRow(t(2855), filaLogo);
    tabCfg->addTab(empresa, m.text(1, SeccionTabs));

    // Generales.
    auto* generales = new QWidget(tabCfg);
    auto* formGenerales = new QFormLayout(generales);
    TxtNumGen = new QSpinBox(generales);
    // The range 0 to 255 keeps the refresh time within the quint8 that guarda stores into the
    // program state.
    TxtNumGen->setRange(0, 255);
    formGenerales->addRow(t(2858), TxtNumGen);
    cboFormatosFecha = new QComboBox(generales);
    // The first entry carries an empty string, which is the stored form of the system default;
    // each listed format carries itself as data.
    cboFormatosFecha->addItem(m.text(1, SeccionFormatos), QString());
    for (const QString& formato : CfgGeneralValores::formatosFecha())
        cboFormatosFecha->addItem(formato, formato);
    lblMuestraFecha = new QLabel(generales);
    auto* filaFecha = new QHBoxLayout;
    filaFecha->addWidget(cboFormatosFecha);
    filaFecha->addWidget(lblMuestraFecha, 1);
    formGenerales->addRow(t(2859), filaFecha);
    chkSalvafiltros = new QCheckBox(t(2860), generales);
    chkGenAyudaEmergente = new QCheckBox(t(2861), generales);
    formGenerales->addRow(chkSalvafiltros);
    formGenerales->addRow(chkGenAyudaEmergente);
    tabCfg->addTab(generales, m.text(2, SeccionTabs));

    // Apariencia.
    auto* apariencia = new QWidget(tabCfg);
    auto* formApariencia = new QFormLayout(apariencia);
    lblColorFondo = new QLabel(apariencia);
    lblColorFondo->setObjectName(QStringLiteral("lblColorFondo"));
    lblColorFondo->setFixedSize(90, 24);
    lblColorFondo->setFrameShape(QFrame::StyledPanel);
    lblColorFondo->setAutoFillBackground(true);
    cmdColorFondo = new QPushButton(t(2863), apariencia);
    auto* filaColor = new QHBoxLayout;
    filaColor->addWidget(lblColorFondo);
    filaColor->addWidget(cmdColorFondo);
    filaColor->addStretch(1);
    formApariencia->addRow(t(2862), filaColor);
    cmdCofigGrids = new QPushButton(t(2868), apariencia);
    cmdCofigGridsEdit = new QPushButton(t(2869), apariencia);
    formApariencia->addRow(cmdCofigGrids);
    formApariencia->addRow(cmdCofigGridsEdit);
    tabCfg->addTab(apariencia, m.text(3, SeccionTabs));

    // Teclas.
    auto* teclas = new QWidget(tabCfg);
    auto* formTeclas = new QFormLayout(teclas);
    for (int i = 0; i < 4; ++i) {
        auto* lista = new QComboBox(teclas);
        for (int f = 1; f <= 12; ++f)
            lista->addItem(QStringLiteral("F%1").arg(f), 111 + f);
        cboTeclasFuncion[std::size_t(i)] = lista;
        formTeclas->addRow(t(2864 + i), lista);
    }
    tabCfg->addTab(teclas, m.text(4, SeccionTabs));

    cmdOK = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancel = new QPushButton(m.text(2356, SeccionHerramientas), this);
    cmdOK->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    layout->addLayout(botones);
    setMinimumWidth(520);

    // Wraps a slot body in messages.trap under a source name; it is used for OK and for choosing
    // the logo, the slots that write the database or read a file.
    auto trap = [this](const char* fuente, auto body) {
        return [this, fuente, body] { m_context.messages.trap(QString::fromLatin1(fuente), body); };
    };
    connect(cmdOK, &QPushButton::clicked, this, trap("frmCfgGeneral.cmdOK", [this] { guarda(); }));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdLogo, &QPushButton::clicked, this, trap("frmCfgGeneral.cmdLogo", [this] { eligeLogo(); }));
    connect(cmdQuitarLogo, &QPushButton::clicked, this, [this] { quitaLogo(); });
    connect(cmdColorFondo, &QPushButton::clicked, this, [this] { eligeColorFondo(); });
    connect(cmdCofigGrids, &QPushButton::clicked, this, [this] { configuraRejillas(false); });
    connect(cmdCofigGridsEdit, &QPushButton::clicked, this, [this] { configuraRejillas(true); });
    connect(cboFormatosFecha, &QComboBox::currentIndexChanged, this, [this] { muestraMuestraFecha(); });
}

void frmCfgGeneral::gReFormLoad()
{
    // The whole load runs inside one trap, so a failure while reading the values or the logo is
    // reported under Form_Load.
    m_context.messages.trap(QStringLiteral("frmCfgGeneral.Form_Load"), [&] {
        m_cargados = CfgGeneralValores::carga(m_context.state, m_context.settings);
        // Any logo change left over from a previous load is dropped.
        m_logo = {};
        muestra(m_cargados);
        // The logo is read from the database on each load, not taken from the loaded values; with
        // no row, the preview shows the no-logo text.
        RecordSet logo = clsSrvConfiguracion(m_context.database).ObtenLogo();
        if (logo.recordCount() > 0) {
            logo.moveFirst();
            muestraLogo(logo.value(u"IMAGEN").toBytes());
        } else {
            muestraLogo({});
        }
        tabCfg->setCurrentIndex(0);
        txtGrupEmpresa[0]->setFocus();
    });
}

void frmCfgGeneral::muestra(const CfgGeneralValores& v)
{
    const QString* empresa[] = {&v.Nombre, &v.Rfc, &v.Telefono, &v.Departamento};
    for (std::size_t i = 0; i < 4; ++i)
        txtGrupEmpresa[i]->setText(*empresa[i]);
    rtfDomicilio->setPlainText(v.Domicilio);
    TxtNumGen->setValue(v.TiempoRefreshData);
    // A stored format that is not in the list, such as one set by another program, is appended and
    // selected, so saving without touching it writes it back unchanged.
    const int formato = cboFormatosFecha->findData(v.FormatoFechaGen);
    if (formato < 0)
        cboFormatosFecha->addItem(v.FormatoFechaGen, v.FormatoFechaGen); // one of another program
    cboFormatosFecha->setCurrentIndex(formato >= 0 ? formato : cboFormatosFecha->count() - 1);
    muestraMuestraFecha();
    chkSalvafiltros->setChecked(v.SalvarFiltro);
    chkGenAyudaEmergente->setChecked(v.AltaCatEnLinea);
    m_colorFondo = v.BackColorFormMDI;
    muestraColorFondo();
    m_rejilla = v.rejilla;
    m_rejillaEdicion = v.rejillaEdicion;
    for (std::size_t i = 0; i < 4; ++i) {
        // A stored key outside F1 to F12 gives -1 here and leaves the list with no selection;
        // valores then keeps the stored key.
        const int indice = cboTeclasFuncion[i]->findData(int(v.teclas[i]));
        cboTeclasFuncion[i]->setCurrentIndex(indice);
    }
}

CfgGeneralValores frmCfgGeneral::valores() const
{
    // Starting from the loaded values keeps as they were any field without a widget and any key
    // with no selection.
    CfgGeneralValores v = m_cargados;
    v.Nombre = txtGrupEmpresa[0]->text();
    v.Rfc = txtGrupEmpresa[1]->text();
    v.Telefono = txtGrupEmpresa[2]->text();
    v.Departamento = txtGrupEmpresa[3]->text();
    v.Domicilio = rtfDomicilio->toPlainText();
    v.TiempoRefreshData = TxtNumGen->value();
    v.FormatoFechaGen = cboFormatosFecha->currentData().toString();
    v.SalvarFiltro = chkSalvafiltros->isChecked();
    v.AltaCatEnLinea = chkGenAyudaEmergente->isChecked();
    v.BackColorFormMDI = m_colorFondo;
    v.rejilla = m_rejilla;
    v.rejillaEdicion = m_rejillaEdicion;
    for (std::size_t i = 0; i < 4; ++i) {
        // A key stored outside F1 to F12 (no entry chosen) stays as it was.
        if (cboTeclasFuncion[i]->currentIndex() >= 0)
            v.teclas[i] = quint32(cboTeclasFuncion[i]->currentData().toUInt());
    }
    return v;
}

void frmCfgGeneral::muestraMuestraFecha()
{
    // Shows today's date in the chosen format; the empty default uses the locale's short format
    // instead.
    const QString formato = cboFormatosFecha->currentData().toString();
    const QDate hoy = QDate::currentDate();
    lblMuestraFecha->setText(QStringLiteral("(%1)").arg(
        formato.isEmpty() ? QLocale().toString(hoy, QLocale::ShortFormat) : hoy.toString(formato)));
}

void frmCfgGeneral::muestraColorFondo()
{
    QPalette paleta = lblColorFondo->palette();
    // When the stored value gives no valid colour, the sample shows the dialog's own window
    // colour.
    const QColor color = WindowsValues::colorFromColorRef(m_colorFondo, palette());
    paleta.setColor(QPalette::Window, color.isValid() ? color : palette().color(QPalette::Window));
    lblColorFondo->setPalette(paleta);
}

void frmCfgGeneral::muestraLogo(const QByteArray& imagen)
{
    // Empty or unreadable bytes give a null image: the preview then shows text 2872 and the remove
    // button is disabled.
    const QImage logo = QImage::fromData(imagen);
    if (logo.isNull()) {
        picLogoEmpresa->setPixmap({});
        picLogoEmpresa->setText(m_context.messages.text(2872, SeccionTabs));
    } else {
        picLogoEmpresa->setPixmap(
            QPixmap::fromImage(logo.scaled(TamanoLogo, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    cmdQuitarLogo->setEnabled(!logo.isNull());
}

void frmCfgGeneral::eligeLogo()
{
    clsCDImage imagenes(m_context.ui);
    imagenes.setLanguage(0);
    const QString ruta = imagenes.ShowOpenFileDialog();
    // An empty path means the choice was cancelled, and nothing changes.
    if (ruta.isEmpty()) return;
    imagenes.LoadPicture(ruta); // refuses what is not a picture before anything is kept
    QFile archivo(ruta);
    // The raw file bytes are kept rather than the decoded picture; an open failure is thrown for
    // the trap to report.
    if (!archivo.open(QIODevice::ReadOnly)) throw ServiceError(archivo.errorString());
    m_logo.elimina = false;
    m_logo.imagen = archivo.readAll();
    // The format is the lower-cased file extension; for example, "Logo.PNG" gives "png".
    m_logo.formato = QFileInfo(ruta).suffix().toLower();
    muestraLogo(m_logo.imagen);
}

void frmCfgGeneral::quitaLogo()
{
    // Resetting drops any picture chosen before, so saving only deletes the stored logo.
    m_logo = {};
    m_logo.elimina = true;
    muestraLogo({});
}

void frmCfgGeneral::eligeColorFondo()
{
    QColorDialog dialogo(WindowsValues::colorFromColorRef(m_colorFondo, palette()), this);
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    if (m_context.ui.exec(dialogo) != QDialog::Accepted) return;
    // Kept in the numeric form the settings use, and converted back for display by
    // muestraColorFondo.
    m_colorFondo = WindowsValues::colorRefFromColor(dialogo.currentColor());
    muestraColorFondo();
}

void frmCfgGeneral::configuraRejillas(bool edicion)
{
    // The grid dialog edits a list copy; the arrays change only when that dialog is accepted.
    QList<quint32> valores = edicion ? QList<quint32>(m_rejillaEdicion.begin(), m_rejillaEdicion.end())
                                     : QList<quint32>(m_rejilla.begin(), m_rejilla.end());
    frmCfgRejillas dialogo(m_context, edicion ? frmCfgRejillas::Edicion : frmCfgRejillas::Apariencia, valores,
                           this);
    if (m_context.ui.exec(dialogo) != QDialog::Accepted) return;
    // Copies the returned values over the start of the chosen array.
    if (edicion)
        std::copy(dialogo.gValores.begin(), dialogo.gValores.end(), m_rejillaEdicion.begin());
    else
        std::copy(dialogo.gValores.begin(), dialogo.gValores.end(), m_rejilla.begin());
}

void frmCfgGeneral::guarda()
{
    const CfgGeneralValores nuevos = valores();
    clsSrvConfiguracion config(m_context.database);
    GuardaCfgGeneral guardado(m_context.state, m_context.settings, config);
    int resultado = 0;
    {
        BusyCursor busy(m_context.ui);
        // Kept in a block so the busy cursor ends before any re-apply or message.
        resultado = guardado.guarda(m_cargados, nuevos, m_logo);
    }
    // Re-applies even when the keys were rejected, because what guarda wrote before the key check
    // has already changed the program state.
    if (guardado.cambioApariencia() && gReaplica) gReaplica();
    if (resultado == MsgTeclaRepetida) {
        // What was written is now the loaded state, so a second OK writes only the keys.
        const auto teclas = m_cargados.teclas;
        m_cargados = nuevos;
        m_cargados.teclas = teclas;
        // The logo was saved by this call, so the next OK does not save it again.
        m_logo = {};
        // Index 3 is the fourth tab, the command keys.
        tabCfg->setCurrentIndex(3);
        m_context.messages.showMessage(MsgTeclaRepetida, MsgStyle::Exclamation);
        cboTeclasFuncion[0]->setFocus();
        return;
    }
    // Only a complete save closes the dialog; when guarda throws, this line is not reached and the
    // dialog stays open.
    accept();
}

void frmCfgGeneral::abre(const ScreenContext& context, QWidget* parent)
{
    frmCfgGeneral d(context, parent);
    // Captures context by reference; context outlives d because the dialog is created, run and
    // destroyed inside this call.
    d.gReaplica = [&context] { context.host.ReaplicaConfiguracion(); };
    // The values are loaded before the dialog is shown.
    d.gReFormLoad();
    context.ui.exec(d);
}
