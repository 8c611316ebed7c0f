#pragma once
// Pictures for tests: the bytes of a small solid PNG, as the image catalogue would hand them over.

#include <QByteArray>
#include <QColor>
#include <QSize>

// A PNG of `size` filled with `color`.
QByteArray solidPng(QSize size, QColor color = Qt::darkCyan);
