#pragma once
// repeatedAccessLetters(): the access letters ("&x") used twice among the texts of one menu or one dialog
// — two commands that the same Alt+letter would reach. Empty when every letter is used once.

#include <QStringList>

class QMenu;
class QWidget;

// Over plain texts ("&Guardar", "Ca&ncelar" …); "&&" is a literal ampersand, not an access letter.
QStringList repeatedAccessLetters(const QStringList& texts);
// Over the actions of `menu` (sub-menus by their titles).
QStringList repeatedAccessLetters(const QMenu& menu);
// Over the buttons, labels and group boxes inside `dialog`.
QStringList repeatedAccessLetters(const QWidget& dialog);
