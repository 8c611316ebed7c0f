#pragma once
// CajaEmpleados: the employee box of the custody editor and of the returns screen — an editable drop-down
// of the active employees (who left the company is not offered) that completes a typed name, with the
// catalogue-registration key (application setting "LastKeyInsert", F2 by default) to add an employee in
// place through the employee editor.
//
// A name that is in the list chooses that employee (signal elegido); leaving the box, or Enter, with a
// name that is not gives message 692 naming the registration key and clears the box; the key with
// registration disabled in the general configuration gives 703. Loading reads the employees once (one
// statement); choosing is a search in memory. Errors are trapped and reported. Beside it goes its picture
// button (botonImagen), enabled while the chosen employee has a picture, which shows it.

#include "RecordSet.h"
#include "ScreenContext.h"

#include <QComboBox>

class QToolButton;

class CajaEmpleados : public QComboBox
{
    Q_OBJECT
public:
    CajaEmpleados(const ScreenContext& context, QWidget* parent = nullptr);

    // Reads the active employees; no one is chosen afterwards.
    void carga();
    // Chooses the employee named `nombre` (without regard to case); an empty name chooses no one. True when
    // an employee is chosen.
    bool elige(const QString& nombre);
    // The catalogue-registration key: the employee editor in add mode with the typed name, and the new
    // employee chosen.
    void registra();
    void limpia();

    qint64 id() const { return m_id; }
    const QString& nombre() const { return m_nombre; }
    const QString& correo() const { return m_correo; }
    qint64 imagen() const { return m_imagen; }
    Qt::Key teclaAlta() const;
    QToolButton* botonImagen() const { return m_botonImagen; }
    // Shows the chosen employee's picture.
    void verImagen();

signals:
    // A different employee was chosen (-1: none).
    void elegido(qint64 idEmpleado);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ponElegido(qint64 id);

    ScreenContext m_context;
    RecordSet m_empleados;
    qint64 m_id = -1;
    QString m_nombre;
    QString m_correo;
    qint64 m_imagen = -1;
    QToolButton* m_botonImagen;
};
