// The built-in pictures, loaded in one place so that none can be missing later.
#include "support/Imagenes.h"

#include <string>

#include "platform/drawing/Resources.h"
#include "support/Errores.h"

namespace support {

namespace {

platform::PicturePtr Cargar(const OrigenImagenes& origen, std::string_view nombre) {
    const auto datos = origen(nombre);
    if (!datos) throw ErrorFichero("falta la imagen «" + std::string(nombre) + "» del programa");
    auto imagen = platform::LoadBuiltInPicture(*datos);
    if (!imagen) throw ErrorFichero("la imagen «" + std::string(nombre) + "» del programa no se puede leer");
    return imagen;
}

} // namespace

Imagenes CargarImagenes(const OrigenImagenes& origen) {
    Imagenes i;
    i.Fondo = Cargar(origen, "FONDO");
    i.Salir = Cargar(origen, "SALIR");
    i.Fichas = Cargar(origen, "FICHAS");
    i.FondoScore = Cargar(origen, "FONDOSCORE");
    i.Cerrar = Cargar(origen, "CERRAR");
    return i;
}

const Imagenes& ImagenesIncorporadas() {
    // A failed first call throws and leaves nothing kept; the program ends on it.
    static const Imagenes imagenes =
        CargarImagenes([](std::string_view nombre) { return platform::FindResource(nombre, "PNG"); });
    return imagenes;
}

} // namespace support
