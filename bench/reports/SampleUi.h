#pragma once
// SampleUi: the Ui of the programs that print without a user — every print choice is the next PDF file
// it was given; messages go to standard error; nothing else is asked.

#include "Ui.h"

#include <QDialog>
#include <cstdio>

class SampleUi : public Ui
{
public:
    void setPdf(const QString& path) { m_pdf = path; }
    int messages() const { return m_messages; }

    int messageBox(const QString&, const QString& text, int) override
    {
        ++m_messages;
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return MsgButton::Ok;
    }
    void detailBox(const QString&, const QString& text, const QStringList& details) override
    {
        ++m_messages;
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(text),
                     qPrintable(details.join(QStringLiteral("\n  "))));
    }
    QString chooseOpenFile(const FileDialogRequest&) override { return {}; }
    QStringList chooseOpenFiles(const FileDialogRequest&) override { return {}; }
    QString chooseSaveFile(const FileDialogRequest&) override { return {}; }
    PrintChoice choosePrintOutput(const QString&) override { return {PrintTarget::PdfFile, m_pdf}; }
    bool openUrl(const QUrl&) override { return false; }
    void beep() override {}
    void pushBusy() override {}
    void popBusy() override {}
    void resetBusy() override {}
    int exec(QDialog&) override { return QDialog::Rejected; }

private:
    QString m_pdf;
    int m_messages = 0;
};
