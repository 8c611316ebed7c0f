#pragma once
// SchemaTest: a fresh database with the "main" migrations applied, on each back end, and the small
// readers the schema tests share (a count, a column of texts).

#include "BackendTest.h"

#include <QStringList>

class SchemaTest : public BackendTest
{
protected:
    void SetUp() override;

    qint64 count(const QString& sql);
    // The first column of every row of `sql`, as text, in the order the statement gives.
    QStringList texts(const QString& sql);
};
