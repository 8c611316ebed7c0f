/*
 * Encodes a solid RGB32 image of the given size as PNG bytes in memory.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QImage>

QByteArray solidPng(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
