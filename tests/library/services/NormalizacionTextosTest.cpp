// The one-time normalisation of keys and names stored before they were normalised: look-alikes that would
// become one are listed and left alone, the rest take their normal form, and it runs once.
#include "NormalizacionTextos.h"
#include "BackendTest.h"
#include "RecordSet.h"

namespace {

class NormalizacionTextosTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        migrate();
    }
    void tool(qint64 id, const QString& key, const QString& description = QStringLiteral("Martillo"))
    {
        db().execute(QStringLiteral("INSERT INTO CatHerramientas (ID_HERRAMIENTA, CLAVE_HERRAMIENTA, "
                                    "DESCRIPCION) VALUES (?, ?, ?)"),
                     {id, key, description});
    }
    void employee(qint64 id, const QString& name)
    {
        db().execute(QStringLiteral("INSERT INTO CatHerrEmpleados (ID_EMPLEADO, NOMBRE) VALUES (?, ?)"),
                     {id, name});
    }
    // "id:key/description" for every tool, then "id:name" for every employee, with hidden characters shown.
    std::string stored()
    {
        auto show = [](QString s) {
            return s.replace(QChar(0x200B), QStringLiteral("<ZWSP>")).toStdString();
        };
        std::string out;
        db().forEach(
            QStringLiteral("SELECT ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION FROM CatHerramientas "
                           "ORDER BY ID_HERRAMIENTA"),
            {},
            {{QStringLiteral("I"), ColumnType::Integer, 0},
             {QStringLiteral("C"), ColumnType::Text, 0},
             {QStringLiteral("D"), ColumnType::Text, 0}},
            [&](const Value* v) {
                out += std::to_string(v[0].toInt64()) + ":" + show(v[1].toString()) + "/" +
                       show(v[2].toString()) + " ";
            });
        db().forEach(
            QStringLiteral("SELECT ID_EMPLEADO, NOMBRE FROM CatHerrEmpleados ORDER BY ID_EMPLEADO"), {},
            {{QStringLiteral("I"), ColumnType::Integer, 0}, {QStringLiteral("N"), ColumnType::Text, 0}},
            [&](const Value* v) {
                out += std::to_string(v[0].toInt64()) + ":" + show(v[1].toString()) + " ";
            });
        return out;
    }
};

TEST_P(NormalizacionTextosTest, LookAlikesAreListedNotMergedAndTheRestNormalised)
{
    // NFD "José" (e + combining acute) and the composed one are two employees that look the same.
    const QString joseNfd = QStringLiteral("Jose") + QChar(0x0301);
    tool(1, QStringLiteral("H-00001"));
    tool(2, QStringLiteral("H-00001") + QChar(0x200B));                                 // imitates tool 1
    tool(3, QString::fromUtf8("Ｈ-０００３"), QStringLiteral("Pinza") + QChar(0x200B)); // alone: normalised
    employee(1, joseNfd);
    employee(2, QStringLiteral("Ana") + QChar(0x200B)); // alone: the hidden character goes
    employee(3, QString::fromUtf8("José"));

    const QStringList collisions = NormalizacionTextos::Aplica(db());
    ASSERT_EQ(collisions.size(), 2) << collisions.join(u'|').toStdString();
    EXPECT_TRUE(collisions[0].contains(QStringLiteral("(id 1)")) &&
                collisions[0].contains(QStringLiteral("(id 2)")));
    EXPECT_TRUE(collisions[1].startsWith(QStringLiteral("Empleado")));
    EXPECT_EQ(stored(), "1:H-00001/Martillo 2:H-00001<ZWSP>/Martillo 3:H-0003/Pinza 1:" +
                            joseNfd.toStdString() + " 2:Ana 3:José ");
    EXPECT_EQ(NormalizacionTextos::Pendientes(db()), collisions) << "kept for the administrator";

    // Once only: a second run changes nothing and lists nothing new.
    tool(4, QString::fromUtf8("Ｈ-０００４"));
    EXPECT_TRUE(NormalizacionTextos::Aplica(db()).isEmpty());
    EXPECT_NE(stored().find("4:Ｈ-０００４"), std::string::npos);
    NormalizacionTextos::Vistos(db());
    EXPECT_TRUE(NormalizacionTextos::Pendientes(db()).isEmpty());
}

TOOLCRIB_INSTANTIATE_BACKENDS(NormalizacionTextosTest);

} // namespace
