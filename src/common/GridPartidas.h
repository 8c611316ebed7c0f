#pragma once
// GridPartidas: the line grid of the document editors (movements and custody) — one row per line over a
// PartidasDocumento, the blank "*" line at the end for the next tool, a key cell that takes a typed or
// scanned key (with a drop-down of the tools), numeric editors for quantity and cost, and three capture
// keys (search a tool, add a new tool, delete the line).
//
// Keyboard flow: typing on the key cell starts its editor; Enter looks the key up at once (exact key
// first; when none matches, the host's tool chooser over the tools whose key or description contains
// what was typed), puts the tool on the line and moves to the quantity, whose editor opens; Enter on the
// quantity goes to the cost column when there is one, otherwise to the blank line's key cell, so a
// barcode scanner (a keyboard that types the key and Enter) and the number pad capture a whole document.
// A capture key is swallowed after it is handled and never reaches the cell.
//
// The grid shows messages 711 (no such tool), 713 (tool already on line) and 503 (delete the line?),
// which read the same in every document; everything particular to one document (stock checks, serial
// numbers, what the cursor does after a quantity) is asked of its Anfitrion. It owns neither the lines
// nor the tools. Every handler traps its errors through the error reporter and leaves the grid as it
// was.

#include "PartidasDocumento.h"
#include "RecordSetModel.h"

#include <QKeyCombination>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

class modErrYMsg;
class PartidasModel;
class RecordSetModel;

class GridPartidas : public QTableView
{
    Q_OBJECT
public:
    enum class Tipo
    {
        Fijo,     // shown, never edited
        Clave,    // the tool key
        Cantidad, // quantity editor
        Costo     // money editor
    };
    struct Columna
    {
        QString campo;
        QString titulo;
        Tipo tipo = Tipo::Fijo;
        int decimales = -1;
    };
    // The three capture keys (with their modifiers).
    struct Teclas
    {
        QKeyCombination buscar;
        QKeyCombination nueva;
        QKeyCombination borrar;
    };
    // Why a key cell was completed.
    enum class Fin
    {
        Enter,
        Salida,      // focus left the cell (Tab, a click elsewhere)
        TeclaCaptura // a capture key ended it: no 711 for an unknown key
    };

    // What a document editor answers for its grid. Default answers accept everything and move on.
    class Anfitrion
    {
    public:
        virtual ~Anfitrion() = default;
        // The tool chooser over `candidatas` (rows of the tool set): the id chosen, or -1.
        virtual qint64 eligeHerramienta(RecordSet& candidatas) = 0;
        // The tool editor in add mode: the new tool's id (after the host reloaded the tool rows), or -1.
        virtual qint64 agregaHerramienta() = 0;
        // A tool (the current row of `herramienta`) about to go on row `fila`; false refuses it (the host
        // said why).
        virtual bool aceptaHerramienta(int fila, const RecordSet& herramienta)
        {
            Q_UNUSED(fila);
            Q_UNUSED(herramienta);
            return true;
        }
        // A tool went on row `fila`, replacing tool `anterior` (-1 for none).
        virtual void herramientaPuesta(int fila, qint64 anterior)
        {
            Q_UNUSED(fila);
            Q_UNUSED(anterior);
        }
        // The quantity (or cost) of row `fila` was changed; false keeps the cursor where the host put it
        // instead of moving on.
        virtual bool cantidadCambiada(int fila, bool conEnter)
        {
            Q_UNUSED(fila);
            Q_UNUSED(conEnter);
            return true;
        }
        virtual bool costoCambiado(int fila, bool conEnter)
        {
            Q_UNUSED(fila);
            Q_UNUSED(conEnter);
            return true;
        }
        // Row `fila` of tool `idHerramienta` was deleted (the lines are renumbered already).
        virtual void partidaBorrada(qint64 idHerramienta) { Q_UNUSED(idHerramienta); }
        // The current row changed (also after a line was filled or deleted).
        virtual void filaCambiada(int fila) { Q_UNUSED(fila); }
    };

    explicit GridPartidas(modErrYMsg& mensajes, QWidget* parent = nullptr);

    // The capture keys of the document editors: Ctrl+B (find a tool), Ctrl+N (add a tool), Ctrl+Supr
    // (delete the line). The main window's keys are single keys from the settings (F2, F3, F4, F8 by
    // default), which a combination with Ctrl can never be.
    static Teclas teclasCaptura();
    ~GridPartidas() override;

    // Columns, capture keys and host; call once before setDocumento.
    void configura(QList<Columna> columnas, Teclas teclas, Anfitrion* anfitrion);
    // The tools behind the key cell (CLAVE_HERRAMIENTA, DESCRIPCION, EXISTENCIAS shown with `columnas`
    // as the drop-down's columns; ID_HERRAMIENTA and the rest used to fill a line). Not owned. Call again
    // after the rows were reloaded.
    void setHerramientas(RecordSet* herramientas, QList<RecordSetModel::ColumnSpec> columnas);
    RecordSet* herramientas() const { return m_herramientas; }
    RecordSetModel* modeloHerramientas() const { return m_modeloHerramientas; }
    // The lines shown (not owned); null shows none.
    void setDocumento(PartidasDocumento* partidas);
    PartidasDocumento* documento() const { return m_partidas; }
    // Read-only: no editor opens and the capture keys do nothing (a saved document).
    void setSoloLectura(bool soloLectura);
    bool soloLectura() const { return m_soloLectura; }
    // Whether the new-tool key may open the tool editor (otherwise message 523).
    void setPermiteAlta(bool permite) { m_permiteAlta = permite; }
    const Teclas& teclas() const { return m_teclas; }

    // Shows the lines again after the host changed them.
    void refresca();
    int filaActual() const;
    // True while a cell's editor is open.
    bool editando() const { return state() == QAbstractItemView::EditingState; }
    int columnaDe(const QString& campo) const;
    // Makes cell (`fila`, `campo`) current; with `editar` its editor opens.
    void irA(int fila, const QString& campo, bool editar = false);
    // Goes to the blank line's key cell and opens its editor.
    void siguientePartida();

    // --- what the keys and editors do (callable by tests as a user's keys would) ---
    // Completes the key cell of row `fila` with `texto`.
    void capturaClave(int fila, const QString& texto, Fin fin);
    // Completes the quantity or cost cell of row `fila` with the typed `texto`.
    void capturaNumero(int fila, const QString& campo, const QString& texto, bool conEnter);
    // The capture keys on the current cell; `texto` is what the key cell's editor held.
    void buscaHerramienta(const QString& texto = {});
    void nuevaHerramienta();
    void borraPartida();
    // True when `event` is one of the capture keys (and handles it).
    bool teclaCaptura(QKeyEvent* event, const QString& textoEditor = {});

    // --- for the delegate ---
    QString separador() const { return m_separador; }
    const Columna* columnaEn(int column) const;
    void terminaEdicion(QWidget* editor, const QModelIndex& index, bool conEnter, int moverColumnas = 0);
    void editorCreado(const QModelIndex& index, QWidget* editor)
    {
        m_editado = index;
        m_editor = editor;
    }
    void editorConfirmado(const QModelIndex& index, const QString& texto);

signals:
    void filaCambiadaSenal(int fila);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool ponHerramienta(int fila, Fin fin);
    qint64 idDeClave(const QString& clave);
    RecordSet candidatasCon(const QString& texto) const;
    bool buscaPorId(qint64 id);
    void trap(const QString& source, const std::function<void()>& body);

    modErrYMsg& m_mensajes;
    PartidasModel* m_modelo;
    RecordSetModel* m_modeloHerramientas;
    QList<Columna> m_columnas;
    Teclas m_teclas;
    Anfitrion* m_anfitrion = nullptr;
    PartidasDocumento* m_partidas = nullptr;
    RecordSet* m_herramientas = nullptr;
    QString m_separador;
    QPersistentModelIndex m_editado;
    QPointer<QWidget> m_editor;
    bool m_soloLectura = false;
    bool m_permiteAlta = true;
    bool m_ocupado = false;
};
