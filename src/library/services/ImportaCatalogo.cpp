/*
 * Imports tools or employees from spreadsheet rows and exports the same fields back. Lista asks
 * the list service which records a filter selects, then joins their fields from one query of the
 * whole table. Revisa and Importa share ejecuta, which opens one transaction, loads the existing
 * units and classifications, and passes each row to guardaRenglon. A refused row is recorded with
 * its column instead of stopping the run. Each row is written in its own savepoint, so the rows
 * before it stay written and the services see them.
 */
#include "ImportaCatalogo.h"

#include "Decimal4.h"
#include "LimitesCifras.h"
#include "TextFold.h"
#include "clsSrvCatalogos.h"
#include "clsSrvEmpleados.h"
#include "clsSrvHerramientas.h"

#include <QSet>

namespace {

// Message numbers raised here: a PRECIO that does not parse, a SERIE that is neither a true nor a
// false word, and a run stopped from the progress callback.
constexpr int MsgCostoNoNumero = 2868;
constexpr int MsgSerieNoValida = 2869;
constexpr int MsgImportacionDetenida = 2874;

// The tool fields in file order; Lista exports them in this order, and camposObligatorios names
// the first two as required.
const QStringList CamposHerramienta = {QStringLiteral("CLAVE_HERRAMIENTA"),
                                       QStringLiteral("DESCRIPCION"),
                                       QStringLiteral("CLAVE_FABRICANTE"),
                                       QStringLiteral("UNIDAD"),
                                       QStringLiteral("CLASIFICACION"),
                                       QStringLiteral("ESPECIFICACIONES"),
                                       QStringLiteral("LOCALIZACION"),
                                       QStringLiteral("SERIE"),
                                       QStringLiteral("PRECIO")};
// The employee fields, all text; guardaRenglon copies each one, trimmed, into the record passed to
// AgregaEmpleado.
const QStringList CamposEmpleado = {QStringLiteral("NOMBRE"),       QStringLiteral("PUESTO"),
                                    QStringLiteral("DEPARTAMENTO"), QStringLiteral("TELEFONO_DIRECTO"),
                                    QStringLiteral("EXTENCION"),    QStringLiteral("CORREO_ELECTRONICO")};

// "sí", "si", "x", "1", "-1", "verdadero", "true" are true; "", "no", "0", "falso", "false" false.
std::optional<bool> booleano(const QString& texto)
{
    // The text is trimmed and folded before the lookup; besides the words listed above, S and N
    // are accepted too.
    const QString t = foldText(texto.trimmed());
    static const QStringList verdaderos = {
        QStringLiteral("SÍ"), QStringLiteral("SI"), QStringLiteral("S"),         QStringLiteral("X"),
        QStringLiteral("1"),  QStringLiteral("-1"), QStringLiteral("VERDADERO"), QStringLiteral("TRUE")};
    // QString() in falsos makes an empty cell false rather than refused, and so does a SERIE
    // column the row lacks, since QHash::value gives an empty string for it.
    static const QStringList falsos = {QString(),           QStringLiteral("NO"),    QStringLiteral("N"),
                                       QStringLiteral("0"), QStringLiteral("FALSO"), QStringLiteral("FALSE")};
    if (verdaderos.contains(t)) return true;
    if (falsos.contains(t)) return false;
    // Anything else is unknown, and guardaRenglon refuses the row with 2869, naming the text.
    return std::nullopt;
}

// A cost as a spreadsheet writes it: "$1.234,50" with a decimal comma, "1,234.50" with a point.
std::optional<Decimal4> costo(QString texto, QChar decimal)
{
    // Spaces, dollar signs and non-breaking spaces go first. With a decimal comma, points are
    // thousands separators: "$1.234,50" becomes "1.234,50", then "1234,50", then "1234.50". With a
    // point, commas are dropped: "1,234.50" becomes "1234.50".
    texto.remove(u' ').remove(u'$').remove(QChar(0x00A0));
    if (decimal == u',') {
        texto.remove(u'.');
        texto.replace(u',', u'.');
    } else {
        texto.remove(u',');
    }
    // A result without a value makes guardaRenglon refuse the row with 2868.
    return Decimal4::parse(texto);
}

// Picks the column to blame for a service error. 2102 and 2103 carry the field name as their first
// argument, and 2106 and 2107 name a tool column only for tools. An empty result means the refusal
// is of the whole row.
QString columnaDe(const ServiceError& e, ImportaCatalogo::Tipo tipo)
{
    switch (e.messageNumber()) {
    case 2100:
        return QStringLiteral("CLAVE_HERRAMIENTA");
    case 2101:
        return QStringLiteral("NOMBRE");
    case 2102:
    case 2103:
        return e.arguments().value(0);
    case 2108:
        return QStringLiteral("PRECIO");
    case 2106:
        return tipo == ImportaCatalogo::Herramientas ? QStringLiteral("UNIDAD") : QString();
    case 2107:
        return tipo == ImportaCatalogo::Herramientas ? QStringLiteral("CLASIFICACION") : QString();
    default:
        return QString();
    }
}

} // namespace

ImportaCatalogo::ImportaCatalogo(Database& db, Tipo tipo, QChar separadorDecimal)
    : m_db(db), m_tipo(tipo), m_decimal(separadorDecimal)
{
}

QStringList ImportaCatalogo::campos(Tipo tipo)
{
    return tipo == Herramientas ? CamposHerramienta : CamposEmpleado;
}

QStringList ImportaCatalogo::camposObligatorios(Tipo tipo)
{
    return tipo == Herramientas
               ? QStringList{QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("DESCRIPCION")}
               : QStringList{QStringLiteral("NOMBRE")};
}

RecordSet ImportaCatalogo::Lista(const QString& filtro)
{
    Transaction tx(m_db);
    // The list service applies the condition; the fields it leaves out are read in one query and joined.
    QSet<qint64> elegidos;
    // Only the ids are taken from the service's list; the fields themselves come from the query
    // below.
    RecordSet lista = m_tipo == Herramientas ? clsSrvHerramientas(m_db).ObtenHerramientas(filtro)
                                             : clsSrvEmpleados(m_db).ObtenEmpleados(filtro);
    const int id = lista.fieldIndex(m_tipo == Herramientas ? u"ID_HERRAMIENTA" : u"ID_EMPLEADO");
    for (int i = 0; i < lista.recordCount(); ++i)
        elegidos.insert(lista.valueAt(i, id).toInt64());

    // ID comes first so rows can be matched against elegidos; mid(1) drops it from the output.
    // PRECIO is read as a decimal, SERIE as a boolean and the rest as text.
    QList<Column> columnas = {{QStringLiteral("ID"), ColumnType::Integer, 0}};
    QString sql;
    if (m_tipo == Herramientas) {
        for (const QString& campo : CamposHerramienta) {
            const ColumnType tipo = campo == u"PRECIO"  ? ColumnType::Decimal
                                    : campo == u"SERIE" ? ColumnType::Boolean
                                                        : ColumnType::Text;
            columnas.append({campo, tipo, 0});
        }
        // The LEFT JOINs keep tools without a unit or classification, whose name then comes back
        // null. Names are exported instead of ids, so Importa can read them back by name.
        sql = QStringLiteral(
            "SELECT h.ID_HERRAMIENTA, h.CLAVE_HERRAMIENTA, h.DESCRIPCION, h.CLAVE_FABRICANTE, u.DESCRIPCION, "
            "c.DESCRIPCION, h.ESPECIFICACIONES, h.LOCALIZACION, h.SERIE, h.PRECIO FROM CatHerramientas h "
            "LEFT JOIN CatUnidades u ON u.ID_UNIDADES = h.ID_UNIDAD "
            "LEFT JOIN CatClasificaciones c ON c.ID_CLASIFICACIONES = h.ID_CLASIFICACION "
            "ORDER BY tc_fold(h.CLAVE_HERRAMIENTA), h.ID_HERRAMIENTA");
    } else {
        for (const QString& campo : CamposEmpleado)
            columnas.append({campo, ColumnType::Text, 0});
        sql =
            QStringLiteral("SELECT ID_EMPLEADO, NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO, EXTENCION, "
                           "CORREO_ELECTRONICO FROM CatHerrEmpleados ORDER BY tc_fold(NOMBRE), ID_EMPLEADO");
    }
    // The whole table is read and the filter is applied in memory, so the output follows this
    // query's order (folded key or name, then id), not the list service's.
    RecordSet todos = m_db.query(sql, {}, columnas);
    tx.commit();
    RecordSet salida(columnas.mid(1));
    // Rows the filter left out are skipped; the rest are copied without their ID column.
    for (int i = 0; i < todos.recordCount(); ++i) {
        if (!elegidos.contains(todos.valueAt(i, 0).toInt64())) continue;
        std::vector<Value> fila;
        for (int c = 1; c < todos.columnCount(); ++c)
            fila.push_back(todos.valueAt(i, c));
        salida.appendRow(std::move(fila));
    }
    return salida;
}

ImportaCatalogo::Resultado ImportaCatalogo::Revisa(const QList<Renglon>& renglones, const Avance& avance)
{
    // A dry run: with guardar false the transaction is never committed.
    return ejecuta(renglones, avance, false);
}

ImportaCatalogo::Resultado ImportaCatalogo::Importa(const QList<Renglon>& renglones, const Avance& avance)
{
    return ejecuta(renglones, avance, true);
}

ImportaCatalogo::Resultado ImportaCatalogo::ejecuta(const QList<Renglon>& renglones, const Avance& avance,
                                                    bool guardar)
{
    Resultado resultado;
    // One transaction for the whole run. Leaving without a commit (a refusal, a stop, a dry run or
    // an exception) does not keep the rows, units or classifications written.
    Transaction tx(m_db);
    // Units and classifications by folded name, those that exist first.
    QHash<QString, qint64> unidades, clasificaciones;
    clsSrvCatalogos catalogos(m_db);
    // Each catalog is keyed by its folded, trimmed description, so a spelling in the file that
    // folds the same finds the existing entry; the id is the catalog's first column.
    for (auto [tipo, mapa] : {std::pair{TipoCatalogo::Unidades, &unidades},
                              std::pair{TipoCatalogo::Clasificaciones, &clasificaciones}}) {
        RecordSet rs = catalogos.ObtenCatalogo(tipo);
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            mapa->insert(foldText(rs.value(u"DESCRIPCION").toString().trimmed()), rs.value(0).toInt64());
    }
    int hechos = 0;
    for (const Renglon& renglon : renglones) {
        guardaRenglon(renglon, resultado, unidades, clasificaciones);
        ++hechos;
        // Asked after every row with the rows done and the total. A false answer throws 2874
        // before the commit, so nothing is kept, even by Importa.
        if (avance && !avance(hechos, int(renglones.size()))) throw ServiceError(MsgImportacionDetenida);
    }
    // Importa commits only a run with no refusal; resultado describes the run either way.
    if (guardar && resultado.rechazos.isEmpty()) tx.commit();
    return resultado;
}

void ImportaCatalogo::guardaRenglon(const Renglon& renglon, Resultado& resultado,
                                    QHash<QString, qint64>& unidades, QHash<QString, qint64>& clasificaciones)
{
    // Records a refusal under the row's number as the user sees it; the row is abandoned but the
    // run goes on.
    const auto rechaza = [&](const QString& columna, const ServiceError& error) {
        resultado.rechazos.append({renglon.numero, columna, error});
    };
    const QHash<QString, QString>& c = renglon.campos;
    try {
        if (m_tipo == Empleados) {
            Transaction fila(m_db); // a savepoint: a refused row leaves nothing of itself
            // A one-row record holding every employee field, trimmed. Any ServiceError from
            // AgregaEmpleado reaches the catch at the end with the savepoint not committed.
            RecordSet registro([] {
                QList<Column> columnas;
                for (const QString& campo : CamposEmpleado)
                    columnas.append({campo, ColumnType::Text, 0});
                return columnas;
            }());
            registro.addNew();
            for (const QString& campo : CamposEmpleado)
                registro.setValue(campo, c.value(campo).trimmed());
            registro.update();
            clsSrvEmpleados(m_db).AgregaEmpleado(registro);
            fila.commit();
            ++resultado.importados;
            return;
        }

        // Tools: the checks of the values a spreadsheet gets wrong come first.
        const std::optional<bool> serie = booleano(c.value(QStringLiteral("SERIE")));
        if (!serie) {
            rechaza(QStringLiteral("SERIE"),
                    ServiceError(MsgSerieNoValida, {c.value(QStringLiteral("SERIE"))}));
            return;
        }
        // An empty PRECIO counts as the default Decimal4 rather than being refused; only non-empty
        // text goes through costo.
        std::optional<Decimal4> precio = Decimal4();
        const QString textoPrecio = c.value(QStringLiteral("PRECIO")).trimmed();
        if (!textoPrecio.isEmpty()) precio = costo(textoPrecio, m_decimal);
        if (!precio) {
            rechaza(QStringLiteral("PRECIO"), ServiceError(MsgCostoNoNumero, {textoPrecio}));
            return;
        }
        try {
            // A price out of range is refused against PRECIO here, before any unit or
            // classification is created for this row.
            LimitesCifras::revisaPrecio(*precio);
        } catch (const ServiceError& error) {
            rechaza(QStringLiteral("PRECIO"), error);
            return;
        }
        // A unit or classification named for the first time is created once, in the import's transaction
        // (not the row's savepoint), so the rows after it find it even when this row is refused.
        const auto idDe = [&](int tipo, const QString& campo, QHash<QString, qint64>& mapa,
                              QStringList& nuevas) -> Value {
            const QString nombre = c.value(campo).trimmed();
            // An empty cell gives a null id, not a catalog entry.
            if (nombre.isEmpty()) return Value();
            const QString clave = foldText(nombre);
            if (!mapa.contains(clave)) {
                RecordSet entrada({{QStringLiteral("DESCRIPCION"), ColumnType::Text, 0}});
                entrada.addNew();
                entrada.setValue(u"DESCRIPCION", nombre);
                entrada.update();
                // The new id is kept under the folded name. The name as first spelled is reported
                // once in resultado, however many later rows name it.
                mapa.insert(clave, clsSrvCatalogos(m_db).AgregaCatalogo(tipo, entrada));
                nuevas.append(nombre);
            }
            return mapa.value(clave);
        };
        const Value unidad =
            idDe(TipoCatalogo::Unidades, QStringLiteral("UNIDAD"), unidades, resultado.unidadesNuevas);
        const Value clasificacion = idDe(TipoCatalogo::Clasificaciones, QStringLiteral("CLASIFICACION"),
                                         clasificaciones, resultado.clasificacionesNuevas);

        // The record holds ids for the unit and classification instead of names, and has no price:
        // PRECIO is set by CambiaPrecio after the tool exists.
        RecordSet registro({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 0},
                            {QStringLiteral("CLAVE_FABRICANTE"), ColumnType::Text, 0},
                            {QStringLiteral("DESCRIPCION"), ColumnType::Text, 0},
                            {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                            {QStringLiteral("ID_CLASIFICACION"), ColumnType::Integer, 0},
                            {QStringLiteral("ESPECIFICACIONES"), ColumnType::Text, 0},
                            {QStringLiteral("LOCALIZACION"), ColumnType::Text, 0},
                            {QStringLiteral("SERIE"), ColumnType::Boolean, 0}});
        registro.addNew();
        for (const char* campo :
             {"CLAVE_HERRAMIENTA", "CLAVE_FABRICANTE", "DESCRIPCION", "ESPECIFICACIONES", "LOCALIZACION"})
            registro.setValue(QString::fromLatin1(campo), c.value(QString::fromLatin1(campo)).trimmed());
        registro.setValue(u"ID_UNIDAD", unidad);
        registro.setValue(u"ID_CLASIFICACION", clasificacion);
        registro.setValue(u"SERIE", *serie);
        registro.update();
        Transaction fila(m_db); // a savepoint: a refused row leaves nothing of itself
        clsSrvHerramientas herramientas(m_db);
        // Earlier rows are already written in the run's transaction, so AgregaHerramienta refuses
        // a key repeated within the file just as it refuses a stored one.
        const qint64 id = herramientas.AgregaHerramienta(registro);
        // A zero price is not written. A CambiaPrecio failure skips the savepoint's commit, taking
        // the new tool with it.
        if (precio->raw() != 0) herramientas.CambiaPrecio(id, *precio);
        fila.commit();
        ++resultado.importados;
    } catch (const ServiceError& e) {
        // Every service error of the row becomes a refusal. The column comes from columnaDe and is
        // empty when the error is of the whole row.
        rechaza(columnaDe(e, m_tipo), e);
    }
}
