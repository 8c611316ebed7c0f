#pragma once
// frmCatHerramienta: the tool list — every tool of the crib in a grid, with the commands to add, change,
// delete, look at, find, filter and print tools, see a tool's picture and its serial numbers.
//
// It is a ListScreen (module 1, settings section "CatHerramientas"): the base keeps the filter, the sort,
// the refresh countdown and the current row; this class gives the rows (the tools service), the sort
// tie-breaks, the row-dependent command states (picture, serial numbers) and the commands. Every command
// traps its errors; the list stays as it was. A delete is refused when a linked database still uses the
// tool (message 1085 with the links) or when the service refuses it (724).

#include "ListScreen.h"

class frmCatHerramienta : public ListScreen
{
    Q_OBJECT
public:
    // Command codes of the list.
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
        CmdSeries = 31
    };

    explicit frmCatHerramienta(const ScreenContext& context, QWidget* parent = nullptr);

    // The screen's layout and commands, with its captions from the catalog.
    static Spec specDe(const ScreenContext& context);

    // What the editor reports after it closes: something was saved, and the tool to select.
    struct ResultadoEditor
    {
        bool uvoCambios = false;
        qint64 idActivo = -1;
    };

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    QString textoOrden(const QString& field, const QString& direction) const override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;

    // Opens the tool editor in `modo` (0 add, 1 modify, 3 query) on tool `idHerramienta`.
    virtual ResultadoEditor abreEditor(int modo, qint64 idHerramienta);

private:
    void editar(int modo);
    void elimina();
    void verImagen();
    QString valorFila(const QString& campo) const;
};
