#pragma once
// The project's source folder as the tests see it, for tests that read files of the tree itself (the
// catalog, sources to scan, sample data). Only SourceTree.cpp knows the folder, so a build of another
// checkout recompiles that one file and no test.

#include <QString>

// The absolute path of `relative` below the source folder (the folder itself when empty).
QString sourceTreePath(const QString& relative = {});
