#pragma once
// clsVentanaInicio: the small progress window shown while the program starts.
//
// A frameless window over its owner (the main window) with the product title and one line of
// progress text. Every text set is also kept in texts(), in order, so start-up can be checked without
// looking at pixels. Closing it hides and releases it; it can be closed once.

#include <QStringList>
#include <QWidget>

class QLabel;

class clsVentanaInicio : public QWidget
{
    Q_OBJECT
public:
    explicit clsVentanaInicio(QWidget* owner = nullptr);

    void DefineIdioma(int languageCode) { m_language = languageCode; }
    // Shows `text` (style 3: the window stays on top of its owner while the text changes).
    void setProgressText(const QString& text, int style = 3);
    const QStringList& texts() const { return m_texts; }
    QString currentText() const;

private:
    QLabel* m_text;
    QStringList m_texts;
    int m_language = 1;
};
