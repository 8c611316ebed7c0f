// The tool list's rules without a widget: sort texts with their tie-breaks, the split of the link answer,
// and the row-dependent command states.
#include "ReglasListaHerramientas.h"
#include "ValuePrint.h"

#include <gtest/gtest.h>

namespace {

// Each sort field brings the fields after it as tie-breaks in the same direction. For example
// UNIDAD ASC adds DESCRIPCION ASC and CLAVE_HERRAMIENTA ASC, the key alone needs no tie-break, and
// an empty field gives an empty text.
TEST(ReglasListaHerramientas, SortTextsCarryTheirTieBreaksInTheSameDirection)
{
    struct Case
    {
        const char* campo;
        const char* direccion;
        const char* texto;
    };
    const Case cases[] = {
        {"CLAVE_HERRAMIENTA", "ASC", "CLAVE_HERRAMIENTA ASC"},
        {"CLAVE_HERRAMIENTA", "DESC", "CLAVE_HERRAMIENTA DESC"},
        {"DESCRIPCION", "DESC", "DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC"},
        {"UNIDAD", "ASC", "UNIDAD ASC, DESCRIPCION ASC, CLAVE_HERRAMIENTA ASC"},
        {"CLASIFICACION", "DESC", "CLASIFICACION DESC, DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC"},
        {"", "ASC", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ReglasListaHerramientas::textoOrden(QString::fromUtf8(c.campo), QString::fromUtf8(c.direccion)),
            QString::fromUtf8(c.texto))
            << c.campo << " " << c.direccion;
}

// A null string gives no items. A trailing line feed makes no empty item, and text without any
// line feed is one item. "a\r\n\nb\n" gives only "a" and "b", so carriage returns and empty lines
// are dropped.
TEST(ReglasListaHerramientas, LinkAnswerSplitsAtEachLineFeed)
{
    struct Case
    {
        QString ligas;
        QStringList items;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("/datos/norte.db\n"), {QStringLiteral("/datos/norte.db")}},
        {QStringLiteral("servidor (crib)\n/datos/sur.db\n"),
         {QStringLiteral("servidor (crib)"), QStringLiteral("/datos/sur.db")}},
        {QStringLiteral("sin fin de línea"), {QStringLiteral("sin fin de línea")}},
        {QStringLiteral("a\r\n\nb\n"), {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReglasListaHerramientas::divideLigas(c.ligas), c.items) << c.ligas.toStdString();
}

TEST(ReglasListaHerramientas, RowStatesFollowImageAndSerialTracking)
{
    // Viewing needs a value that is neither null nor an empty string. idImagen turns null into 0
    // but passes -1 through unchanged.
    EXPECT_FALSE(ReglasListaHerramientas::verImagenActivo(Value()));
    EXPECT_FALSE(ReglasListaHerramientas::verImagenActivo(Value(QString())));
    EXPECT_TRUE(ReglasListaHerramientas::verImagenActivo(Value(qint64(7))));
    EXPECT_EQ(ReglasListaHerramientas::idImagen(Value()), 0);
    EXPECT_EQ(ReglasListaHerramientas::idImagen(Value(qint64(-1))), -1);
    EXPECT_EQ(ReglasListaHerramientas::idImagen(Value(qint64(7))), 7);

    // The series command is only active on a true value; null counts as off.
    EXPECT_FALSE(ReglasListaHerramientas::seriesActivo(Value()));
    EXPECT_FALSE(ReglasListaHerramientas::seriesActivo(Value(false)));
    EXPECT_TRUE(ReglasListaHerramientas::seriesActivo(Value(true)));
}

} // namespace
