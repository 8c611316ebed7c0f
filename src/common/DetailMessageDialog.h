#pragma once
// DetailMessageDialog: a message with a list of detail lines under it and one "Aceptar" button.
//
// What QtUi shows for Ui::detailBox. Read-only; holds nothing beyond its widgets.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class MessageCatalog;

class DetailMessageDialog : public QDialog
{
    Q_OBJECT
public:
    DetailMessageDialog(const MessageCatalog& catalog, const QString& title, const QString& message,
                        const QStringList& details, QWidget* parent = nullptr);

    QString message() const;
    QStringList details() const;

private:
    QLabel* m_message;
    QListWidget* m_details;
};
