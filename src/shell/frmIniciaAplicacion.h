#pragma once
// frmIniciaAplicacion: the company data wizard shown when a database has no company data yet.
//
// Two pages shown one at a time: a welcome text, then the company fields (name, address on several
// lines, tax number, telephone, department). Back and forward move between the pages and stop at the
// first and the last; cancel closes without saving; finish saves every field that is not empty into
// section "EMPRESA" of the database settings (an empty field is not written) and closes. Entering the
// second page puts the cursor in the name. Saving goes through `write` (the configuration store in the
// program); a failure is reported and the wizard stays up.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class modErrYMsg;

class frmIniciaAplicacion : public QDialog
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QString& section, const QString& key, const QString& value)>;

    frmIniciaAplicacion(modErrYMsg& messages, Writer write, QWidget* parent = nullptr);

    int page() const; // 0 or 1
    void forward();
    void back();
    // Saves and closes (accepts); false when saving failed.
    bool finish();

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* addressEdit() const { return m_address; }
    QLineEdit* rfcEdit() const { return m_rfc; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* departmentEdit() const { return m_department; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* forwardButton() const { return m_forward; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* finishButton() const { return m_finish; }

private:
    void showPage(int page);

    modErrYMsg& m_messages;
    Writer m_write;
    QStackedWidget* m_pages;
    QLineEdit* m_name;
    QPlainTextEdit* m_address;
    QLineEdit* m_rfc;
    QLineEdit* m_phone;
    QLineEdit* m_department;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_cancel;
    QPushButton* m_finish;
};
