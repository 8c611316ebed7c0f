#pragma once
// frmCatEmpleados: the employee list — the people tools are lent to, with the commands to add, change,
// delete, look at, find, filter and print them, see an employee's picture and start an e-mail to him.
//
// It is a ListScreen (module 2, settings section "CatHerrEmpleados"): the base keeps the filter, the sort,
// the refresh countdown and the current row; this class gives the rows (the employees service), the name
// as sort tie-break, the row-dependent command states (picture, e-mail) and the commands. Every command
// traps its errors; the list stays as it was. A delete is refused when the employee has or had custody
// (message 726); an employee deleted at another workstation is answered "no longer exists" (2702) and
// the list is read again.

#include "ListScreen.h"

class frmCatEmpleados : public ListScreen
{
    Q_OBJECT
public:
    enum Comando
    {
        CmdAgregar = 0,
        CmdModificar = 1,
        CmdEliminar = 2,
        CmdConsultar = 3,
        CmdBuscar = 4,
        CmdFiltrar = 5,
        CmdImprimir = 6,
        CmdVerImagen = 7,
        CmdCorreo = 34
    };

    explicit frmCatEmpleados(const ScreenContext& context, QWidget* parent = nullptr);

    static Spec specDe(const ScreenContext& context);

    // Starts an e-mail to the current row's employee through the desktop's mail program.
    void gsbEnviaCorreo() override;

    // What the editor reports after it closes.
    struct ResultadoEditor
    {
        bool uvoCambios = false;
        qint64 idActivo = -1;
        bool noExiste = false; // the employee was deleted meanwhile
    };

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    QString textoOrden(const QString& field, const QString& direction) const override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;

    // Opens the employee editor in `modo` (0 add, 1 modify, 3 query) on employee `idEmpleado`.
    virtual ResultadoEditor abreEditor(int modo, qint64 idEmpleado);

private:
    void editar(int modo);
    void elimina();
    void verImagen();
    void yaNoExiste();
    QString valorFila(const QString& campo) const;
};
