/*
 * Builds a frameless splash window that stays on top, holding an icon, the application title and
 * one progress label, and centres it on the primary screen; setProgressText records each text in
 * order, shows the window on first use and paints the new text at once.
 */
#include "clsVentanaInicio.h"

#include "MessageCatalog.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

clsVentanaInicio::clsVentanaInicio(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("clsVentanaInicio"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* icon = new QLabel(frame);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("tools")).pixmap(48, 48));
    auto* title = new QLabel(MessageCatalog::applicationTitle(), frame);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    title->setFont(f);
    m_text->setMinimumWidth(320);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(icon, 0, Qt::AlignHCenter);
    inner->addWidget(title, 0, Qt::AlignHCenter);
    inner->addWidget(m_text, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The size is fixed before centring because rect() must hold the final size; otherwise the
    // window would be centred on its default size.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void clsVentanaInicio::setProgressText(const QString& text, int style)
{
    Q_UNUSED(style);
    m_texts.append(text);
    m_text->setText(text);
    if (!isVisible()) show();
    // repaint paints synchronously, so the new text appears even while start-up work keeps the
    // event loop busy.
    m_text->repaint();
}

QString clsVentanaInicio::currentText() const
{
    return m_text->text();
}
