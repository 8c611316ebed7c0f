#pragma once
// The fixture of the catalogue service tests: a migrated crib database on each back end, and the few
// rows the tests need that other services own (tools), written directly.

#include "BackendTest.h"
#include "ErrorCapture.h"
#include "RecordSet.h"

#include <functional>

class CatalogFixture : public BackendTest
{
protected:
    void SetUp() override;

    // A tool with `key`, the given unit (0 for none), description "Desc <key>".
    qint64 addTool(const QString& key, qint64 unitId = 0);
    qint64 count(const QString& table);
};

// The record set a catalogue entry dialog hands over: one row with DESCRIPCION and, when given, TIPO.
RecordSet entryRecord(const QString& description, std::optional<qint64> tipo = std::nullopt);
