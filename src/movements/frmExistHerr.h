#pragma once
// frmExistHerr: the stock of the tools, as one of two kinds chosen when the screen is created: the
// general stock (store, custody, total, unit cost and valued amount; module 15) or the stock held by each
// employee (module 16).
//
// A list screen: the rows and the total valued amount come from the stock service (the screen computes
// no figure); each kind keeps its own filter and sort in the settings ("FiltroActivo1", "OrdenPor2" …).
// Query opens the custody of the row's tool (offered only when some of it is in custody), Serial numbers
// shows the tool's units (only for a serial-numbered tool): all of them in general, the employee's by
// employee. In general the cost-change button opens frmCambiaPrecio (with the modify right of the
// module) and reads the list again on the same tool.

#include "Decimal4.h"
#include "ListScreen.h"

class QLabel;
class QPushButton;

class frmExistHerr : public ListScreen
{
    Q_OBJECT
public:
    static constexpr int General = 1;
    static constexpr int PorEmpleado = 2;

    frmExistHerr(const ScreenContext& context, int tipoExistencia, QWidget* parent = nullptr);

    int gTipoExistencia() const { return m_tipo; }
    Decimal4 montoTotal() const { return m_total; }

    // The cost change of the current row, as its button runs it.
    void cambiaPrecio();

    QLabel* lblTotal;
    QPushButton* cmdCambiaPrecio;

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    QString textoOrden(const QString& field, const QString& direction) const override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;
    void filaCambiada() override;

private:
    static Spec specDe(const ScreenContext& context, int tipo);
    Value valorFila(const QString& campo) const;
    void series();

    int m_tipo;
    Decimal4 m_total;
};
