/*
 * Builds paths below the source folder compiled into the tests, or returns the folder itself.
 */
#include "SourceTree.h"

QString sourceTreePath(const QString& relative)
{
    const QString root = QStringLiteral(TOOLCRIB_SOURCE_DIR);
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}
