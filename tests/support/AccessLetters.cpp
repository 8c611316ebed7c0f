/*
 * Finds access letters that more than one text of a menu or dialog claims: the widget overloads
 * gather texts and pass them to the string-list overload, which groups the texts by letter.
 */
#include "AccessLetters.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>

QStringList repeatedAccessLetters(const QStringList& texts)
{
    QMap<QChar, QStringList> byLetter;
    for (const QString& text : texts) {
        // Stops one short of the end, so a trailing '&' has no letter; "&&" skips both characters,
        // so "A&&&b" yields b.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&') continue;
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            // Lowercased, so "&Guardar" and "&gestionar" share g; the break keeps only each text's
            // first access letter.
            byLetter[text[i + 1].toLower()] << text;
            break;
        }
    }
    QStringList repeated;
    // QMap iterates in key order, so the result is sorted by letter, e.g. "g: &Guardar,
    // &gestionar".
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        if (it.value().size() > 1)
            repeated << QString(it.key()) + QStringLiteral(": ") + it.value().join(u", ");
    return repeated;
}

QStringList repeatedAccessLetters(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (a->isVisible() && !a->isSeparator()) texts << (a->menu() ? a->menu()->title() : a->text());
    return repeatedAccessLetters(texts);
}

QStringList repeatedAccessLetters(const QWidget& dialog)
{
    QStringList texts;
    // findChildren searches all descendants, so nested widgets count too, whether visible or not.
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        texts << b->text();
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        texts << l->text();
    for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
        texts << g->title();
    return repeatedAccessLetters(texts);
}
