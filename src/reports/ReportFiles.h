#pragma once
// ReportFiles: where a report file is found. A report is named by its path in the reports folder;
// when that file is missing, the copy installed with the program (share/toolcrib/reports beside the
// executable's folder) is used, and then the copy compiled into the program (":/reports/NAME"), so a
// build tree and a fresh workstation print without installing anything.

#include <QString>
#include <QStringList>

namespace ReportFiles {

// The path to read for `path`; empty when no copy exists anywhere.
QString locate(const QString& path);
// The names of the report files compiled into the program.
QStringList builtInNames();

} // namespace ReportFiles
