#pragma once
// frmCatalogosAux: the auxiliary catalogues — units, classifications, images and tool packages, one tab
// each over one grid; the packages tab shows the tools of the chosen package in a second grid, the
// images tab a preview of the chosen picture.
//
// It is a ListScreen (module 3, settings section "CatHerrAuxiliares") whose rows are the current tab's
// catalogue in the grid's common columns (ReglasCatalogosAux). Units, classifications and packages are
// added and changed through the catalogue entry dialog, package contents through frmAddHerrPaqu, images
// through frmBuscaImagenes. A delete of an entry still in use is refused (509); an image is deleted after
// the tools and employees that showed it are cleared, so none points at a missing picture. Every command
// traps its errors; the screen stays as it was.

#include "ListScreen.h"
#include "RecordSet.h"

#include <QImage>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableView;

class frmCatalogosAux : public ListScreen
{
    Q_OBJECT
public:
    enum Comando
    {
        CmdAgregar = 0,
        CmdModificar = 1,
        CmdEliminar = 2,
        CmdImprimir = 6,
        CmdAgregarHerramienta = 20,
        CmdCambiarHerramienta = 21
    };

    explicit frmCatalogosAux(const ScreenContext& context, QWidget* parent = nullptr);

    static Spec specDe(const ScreenContext& context);

    // Reads the current tab again (also on every tab change).
    void gRefrescaForma();

    // The catalogue kind of the current tab (1, 2, 8 or 3) and switching to one.
    int tipoActual() const { return m_tipo; }
    void cambiaPestana(int tipo);

    QTabBar* tabCatalogos;
    QTableView* grdHerramientas; // the tools of the chosen package
    QPushButton* cmdBorraProd;
    QLabel* picImagen; // the chosen image
    const RecordSet& herramientasPaquete() const { return m_herramientas; }
    const QImage& imagenMostrada() const { return m_imagen; }

    // Removes the chosen tool from the chosen package, after asking.
    void borraHerramienta();

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;
    void filaCambiada() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void agrega();
    void modifica();
    void elimina();
    void eliminaImagen(qint64 id);
    void imprime();
    void editaHerramienta(int modo);
    void leeHerramientas();
    void muestraImagen(qint64 id);
    void aplicaPestana();
    QString texto(int numero) const;
    void trap(const QString& source, const std::function<void()>& body);

    int m_tipo = 1;
    RecordSet m_herramientas;
    RecordSetModel* m_modeloHerramientas;
    QStackedWidget* m_detalle;
    QImage m_imagen;
};
