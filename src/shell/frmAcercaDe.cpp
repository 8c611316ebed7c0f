/*
 * About dialog: an icon, the title and version in a larger bold font, a line about the program
 * file, and one OK button that accepts.
 */
#include "frmAcercaDe.h"

#include "modErrYMsg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Section = 23;
}

// For an existing file the line is its last-modified date and time in the current locale's short
// format; otherwise it is text 2332 of section 23 with the path filled in.
QString frmAcercaDe::fileLine(modErrYMsg& messages, const QString& programPath)
{
    const QFileInfo info(programPath);
    if (!info.exists()) return modErrYMsg::fillPlaceholders(messages.text(2332, Section), {programPath});
    return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
}

frmAcercaDe::frmAcercaDe(modErrYMsg& messages, const QString& titleAndVersion, const QString& programPath,
                         QWidget* parent)
    : QDialog(parent), m_file(new QLabel(fileLine(messages, programPath), this))
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    // The '&' accelerator marker is removed from the about command's caption so that it does not
    // show in the window title.
    setWindowTitle(messages.text(61, 10).remove(u'&'));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("tools")).pixmap(64, 64));
    auto* title = new QLabel(titleAndVersion, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    m_file->setObjectName(QStringLiteral("lblArchivo"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only accepted is connected, so OK closes the dialog by accepting, and it carries text 2050
    // of section 20 as its label.
    buttons->button(QDialogButtonBox::Ok)->setText(messages.text(2050, 20));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(m_file, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
}
