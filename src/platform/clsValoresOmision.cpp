#include "clsValoresOmision.h"

#include <array>

namespace clsValoresOmision {

namespace {
// System colours (see WindowsValues): the grid follows the desktop's palette unless the user chose.
constexpr quint32 SysAppWorkspace = 0x8000000C;
constexpr quint32 SysWindow = 0x80000005;
constexpr quint32 SysWindowText = 0x80000008;
constexpr quint32 SysHighlight = 0x8000000D;
constexpr quint32 SysHighlightText = 0x8000000E;
constexpr quint32 SysButtonFace = 0x8000000F;
constexpr quint32 SysButtonText = 0x80000012;

constexpr std::array<quint32, GridDefaultCount> GridDefaults = {
    1,                // grAlternarRenglones: alternate row colouring on
    0,                // grApariencia: flat
    1,                // grEstiloBordeMalla: single fixed border
    1,                // grEstiloLineaDivision: thin lines
    0x00F8F0E6,       // grFondoAlternoMalla: a pale blue (RGB E6 F0 F8)
    SysButtonFace,    // grFondoEncabezado
    SysAppWorkspace,  // grFondoEntorno
    SysWindow,        // grFondoMalla
    SysHighlight,     // grFondoSeleccion
    SysWindowText,    // grTextoAlternoMalla
    SysButtonText,    // grTextoEncabezado
    SysWindowText,    // grTextoMalla
    SysHighlightText, // grTextoSeleccion
};
} // namespace

quint32 defaultColor(int number)
{
    switch (number) {
    case 1:
        return SysAppWorkspace;
    case 2:
        return SysButtonFace;
    default:
        return 0;
    }
}

quint32 gridDefault(int number)
{
    if (number < 1 || number > GridDefaultCount) return 0;
    return GridDefaults[static_cast<std::size_t>(number - 1)];
}

} // namespace clsValoresOmision
