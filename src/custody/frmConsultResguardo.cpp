/*
 * Read-only dialog for one custody or return document. The caller fills the public g_ members,
 * then calls inicia, which sets the caption and labels, picks the grid columns for the movement
 * type, loads the document's lines into m_lineas and looks up the employee's image id. The
 * commands then reuse the same members: imprime builds a receipt from them plus the typed store
 * keeper's name, enviaCorreo mails g_CorreoElectronico, and verImagen opens the image catalogue on
 * m_idImagen. inicia and each command run inside trap, which prefixes the class name.
 */
#include "frmConsultResguardo.h"

#include "AppState.h"
#include "CorreoEmpleado.h"
#include "ImageCatalogRequest.h"
#include "RecordSetModel.h"
#include "ReglasResguardos.h"
#include "ReportServices.h"
#include "ScreenRegistry.h"
#include "clsSrvEmpleados.h"
#include "clsSrvResguardos.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"
#include "modReportes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int SeccionResguardo = 9;
constexpr int SeccionDetalle = 13;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionAplicacion = 0;
// This status code selects the return-document detail query and turns the status label red.
constexpr int EstatusDevolucion = 4;
// Settings key, under section 0, that remembers the store keeper's name from one return to the
// next.
const QString Almacenista = QStringLiteral("Almacenista");

} // namespace

frmConsultResguardo::frmConsultResguardo(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), lblDocumento(new QLabel(this)), lblFecha(new QLabel(this)),
      lblNombEmpl(new QLabel(this)), lblReferencia(new QLabel(this)), lblCorreoElectronico(new QLabel(this)),
      lbEstatus(new QLabel(this)), lblComentarios(new QLabel(this)),
      txtNombreAlmacenista(new QLineEdit(this)), grDetalle(new QTableView(this)),
      cmdEnviaCorreo(new QPushButton(this)), cmdImprimir(new QPushButton(this)),
      cmdVerImagenEmp(new QPushButton(this)), cmdCerrar(new QPushButton(this)), m_context(context),
      m_modelo(new RecordSetModel(this))
{
    setObjectName(QStringLiteral("frmConsultResguardo"));
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section = SeccionResguardo) { return m.text(number, section); };
    auto nombra = [](QObject* o, const char* nombre) { o->setObjectName(QString::fromLatin1(nombre)); };
    nombra(lblDocumento, "lblDocumento");
    nombra(lblFecha, "lblFecha");
    nombra(lblNombEmpl, "lblNombEmpl");
    nombra(lblReferencia, "lblReferencia");
    nombra(lblCorreoElectronico, "lblCorreoElectronico");
    nombra(lbEstatus, "lbEstatus");
    nombra(lblComentarios, "lblComentarios");
    nombra(txtNombreAlmacenista, "txtNombreAlmacenista");
    nombra(grDetalle, "grDetalle");
    nombra(cmdEnviaCorreo, "cmdEnviaCorreo");
    nombra(cmdImprimir, "cmdImprimir");
    nombra(cmdVerImagenEmp, "cmdVerImagenEmp");
    nombra(cmdCerrar, "cmdCerrar");

    auto* encabezado = new QFormLayout;
    encabezado->addRow(t(1) + u':', lblDocumento);
    encabezado->addRow(t(11) + u':', lblFecha);
    encabezado->addRow(t(3) + u':', lblNombEmpl);
    encabezado->addRow(t(2) + u':', lblReferencia);
    encabezado->addRow(t(2833) + u':', lblCorreoElectronico);
    encabezado->addRow(t(6) + u':', lbEstatus);
    encabezado->addRow(t(2826) + u':', lblComentarios);
    encabezado->addRow(t(2832) + u':', txtNombreAlmacenista);
    lblComentarios->setWordWrap(true);
    // These labels are made selectable so values such as the document number or e-mail can be
    // copied. The date and status labels stay plain.
    for (QLabel* l : {lblDocumento, lblNombEmpl, lblReferencia, lblCorreoElectronico, lblComentarios})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont negrita = lblDocumento->font();
    negrita.setBold(true);
    lblDocumento->setFont(negrita);
    lbEstatus->setFont(negrita);
    // Caps the typed name at 100 characters. imprime trims it before use.
    txtNombreAlmacenista->setMaxLength(100);

    grDetalle->setModel(m_modelo);
    grDetalle->setSelectionBehavior(QAbstractItemView::SelectRows);
    grDetalle->setSelectionMode(QAbstractItemView::SingleSelection);
    grDetalle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grDetalle->verticalHeader()->hide();
    // Stretching is left off here because inicia stretches column 1 once the columns exist.
    grDetalle->horizontalHeader()->setStretchLastSection(false);

    cmdEnviaCorreo->setText(t(2840));
    cmdEnviaCorreo->setIcon(QIcon::fromTheme(QStringLiteral("mail-message-new")));
    cmdImprimir->setText(t(2839));
    cmdImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    cmdVerImagenEmp->setText(t(2842));
    cmdVerImagenEmp->setIcon(QIcon::fromTheme(QStringLiteral("image-x-generic")));
    cmdCerrar->setText(t(2838));
    cmdCerrar->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    connect(cmdEnviaCorreo, &QPushButton::clicked, this, &frmConsultResguardo::enviaCorreo);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmConsultResguardo::imprime);
    connect(cmdVerImagenEmp, &QPushButton::clicked, this, &frmConsultResguardo::verImagen);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdEnviaCorreo);
    botones->addWidget(cmdVerImagenEmp);
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(encabezado);
    principal->addWidget(grDetalle, 1);
    principal->addLayout(botones);
    resize(860, 520);
}

void frmConsultResguardo::trap(const char* source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmConsultResguardo.") + QString::fromLatin1(source), body);
}

void frmConsultResguardo::inicia()
{
    // Must run after the g_ members are set, because the constructor leaves the caption, labels
    // and grid empty.
    trap("Form_Load", [&] {
        const modErrYMsg& m = m_context.messages;
        auto t = [&m](int number, int section = SeccionResguardo) { return m.text(number, section); };
        // Only g_nmTipoMov 2 is a return. Any other value is treated as custody here and in
        // imprime.
        const bool devolucion = g_nmTipoMov == 2;
        // The caption is section 10 text 23 with any '&' removed, followed by the return or
        // custody word.
        setWindowTitle(t(23, SeccionPrincipal).remove(u'&') + u' ' + t(devolucion ? 39 : 2844));
        lblDocumento->setText(QString::number(g_Documento));
        lblFecha->setText(modReportes::FechaTexto(g_FechaResguardo, m_context.state.general.FormatoFechaGen));
        lblNombEmpl->setText(g_EmpleadoNombre);
        lblReferencia->setText(g_Referencia);
        lblCorreoElectronico->setText(g_CorreoElectronico);
        // Status 0 shows blank even if a description was passed in.
        lbEstatus->setText(g_EstatusResguardo == 0 ? QString() : g_DescripEstatus);
        lbEstatus->setStyleSheet(g_EstatusResguardo == EstatusDevolucion ? QStringLiteral("color: #ff0000;")
                                                                         : QString());
        lblComentarios->setText(g_Comentarios);
        // Only a return proposes the stored store keeper's name. Custody starts with an empty
        // field.
        if (devolucion)
            txtNombreAlmacenista->setText(m_context.settings.read(SeccionAplicacion, Almacenista, QString()));

        using Columna = RecordSetModel::ColumnSpec;
        Columna estado{QStringLiteral("ESTATUS"), t(15, SeccionDetalle)};
        // Turns a return-state code into its section 9 text. Example: state 2 gives text 32, while
        // null or codes outside 1 to 5 show blank. The lambda holds a reference to
        // m_context.messages, which lives as long as the dialog.
        estado.text = [&messages = m_context.messages](const Value& v) {
            const int numero = ReglasResguardos::textoEstadoDevolucion(v);
            return numero == 0 ? QString() : messages.text(numero, SeccionResguardo);
        };
        QList<Columna> columnas = {
            {QStringLiteral("CLAVE_HERRAMIENTA"), t(7, SeccionDetalle)},
            {QStringLiteral("DESCRIPCION"), t(8, SeccionDetalle)},
            {QStringLiteral("SERIE"), t(14, SeccionDetalle)},
            {QStringLiteral("UNIDAD"), t(9, SeccionDetalle)},
        };
        // The column set depends on g_nmTipoMov, while the query below depends on
        // g_EstatusResguardo.
        if (devolucion) {
            columnas.append(Columna{QStringLiteral("CANTIDAD_DEVOLUCION"), t(12, SeccionDetalle)});
            columnas.append(estado);
        } else {
            columnas.append(Columna{QStringLiteral("CANTIDAD_RESGUARDO"), t(16, SeccionDetalle)});
            columnas.append(Columna{QStringLiteral("CANTIDAD_DEVUELTA"), t(12, SeccionDetalle)});
            columnas.append(Columna{QStringLiteral("BALANCE"), t(17, SeccionDetalle)});
        }
        m_modelo->setColumns(columnas);
        m_modelo->setDateFormat(m_context.state.general.FormatoFechaGen);

        clsSrvResguardos srv(m_context.database);
        // The query is chosen by status, not by movement type. Status 4 uses
        // ObtenDetalleDocumentoDev and any other status uses ObtenDetalleDocumento; both receive
        // g_Documento and g_nmTipoMov.
        m_lineas = g_EstatusResguardo == EstatusDevolucion
                       ? srv.ObtenDetalleDocumentoDev(g_Documento, g_nmTipoMov)
                       : srv.ObtenDetalleDocumento(g_Documento, g_nmTipoMov);
        m_modelo->setRecordSet(&m_lineas);
        // Columns are sized after the lines load so the widths fit the data. Column 1, the
        // description, then takes the spare width.
        grDetalle->resizeColumnsToContents();
        grDetalle->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

        // Reset on each call. It stays -1 when there is no employee id, no employee row or a null
        // ID_IMAGEN, and only a positive id enables the picture button.
        m_idImagen = -1;
        if (g_IdEmpleado >= 0) {
            clsSrvEmpleados empleados(m_context.database);
            RecordSet empleado = empleados.ObtenEmpleado(g_IdEmpleado);
            empleado.moveFirst();
            if (!empleado.isEof() && !empleado.value(u"ID_IMAGEN").isNull())
                m_idImagen = empleado.value(u"ID_IMAGEN").toInt64();
        }
        cmdVerImagenEmp->setEnabled(m_idImagen > 0);
    });
}

void frmConsultResguardo::imprime()
{
    trap("cmdImprimir", [&] {
        modReportes::DatosRecibo datos;
        datos.documento = g_Documento;
        // Any movement type other than 2 prints as type 1.
        datos.tipo = g_nmTipoMov == 2 ? 2 : 1;
        datos.fecha = g_FechaResguardo;
        datos.empleado = g_EmpleadoNombre;
        datos.referencia = g_Referencia;
        datos.correo = g_CorreoElectronico;
        datos.almacenista = txtNombreAlmacenista->text().trimmed();
        datos.comentario = g_Comentarios;
        const ReportServices servicios{m_context.state, m_context.database, m_context.messages.catalog(),
                                       m_context.ui, m_context.imagenes};
        modReportes::ImprimeRecibo(servicios, datos);
        // Only a return stores the name: a blank name deletes the setting and any other name is
        // written, so the next return proposes it. This runs after printing, so a throw from
        // ImprimeRecibo leaves the setting unchanged.
        if (datos.tipo != 2) return;
        if (datos.almacenista.isEmpty())
            m_context.settings.remove(SeccionAplicacion, Almacenista);
        else
            m_context.settings.write(SeccionAplicacion, Almacenista, datos.almacenista);
    });
}

void frmConsultResguardo::enviaCorreo()
{
    // Uses g_CorreoElectronico exactly as the caller set it, even when it is empty.
    trap("cmdEnviaCorreo", [&] { CorreoEmpleado::envia(m_context, g_CorreoElectronico); });
}

void frmConsultResguardo::verImagen()
{
    trap("cmdVerImagenEmp", [&] {
        // Repeats the button's enable rule, so a call with no picture does nothing.
        if (m_idImagen <= 0) return;
        // Opens the image catalogue in its Consulta mode on the employee's image, through the
        // screen registry.
        ImageCatalogRequest consulta{m_context, ImageCatalogRequest::Consulta, m_idImagen};
        m_context.screens.open(consulta);
    });
}
