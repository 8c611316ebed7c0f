#pragma once
// clsValoresOmision: the built-in default values of the workstation's appearance settings.
//
// Colours are COLORREF values (0x00BBGGRR) or system colours (0x800000xx), as the settings store them;
// WindowsValues turns them into QColor. Grid defaults 1 to 13 follow the order of the grid settings
// (`grAlternarRenglones` … `grTextoSeleccion`): four style values, then nine colours. A number outside
// the table gives 0. Pure, constant-time.

#include <QtGlobal>

namespace clsValoresOmision {

constexpr int GridDefaultCount = 13;

// Default colour 1: background of the main window; 2: background of the list bar.
quint32 defaultColor(int number);
// Grid default 1 to 13.
quint32 gridDefault(int number);

} // namespace clsValoresOmision
