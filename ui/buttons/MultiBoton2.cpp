// The button set's model: binding, the picture and its faces, adding and removing buttons, outlines,
// scaling, and the per-button properties.

#include "ui/buttons/MultiBoton2.h"

#include <limits>

#include "support/Errores.h"
#include "support/LibreriaGeneral.h"
#include "support/Numeros.h"
#include "ui/buttons/Caracteres.h"

MultiBoton2::MultiBoton2() = default;

// A copy of this shared pointer outlives the object, so whoever holds one can still read that the
// set is gone.
MultiBoton2::~MultiBoton2() { *vivo_ = false; }

void MultiBoton2::Inicializar(platform::Form& pFrm, std::int32_t pIzquierda, std::int32_t pArriba,
                              platform::PicturePtr PBitmap, std::string_view PConfig) {
    Frm = &pFrm;
    hWnd = static_cast<std::int32_t>(pFrm.Window());
    suscrito_ = &pFrm;
    suscripcionAbajo_ = pFrm.MouseDown.Subscribe(
        [this](std::int16_t b, std::int16_t s, float x, float y) { Frm_MouseDown(b, s, x, y); });
    suscripcionMover_ = pFrm.MouseMove.Subscribe(
        [this](std::int16_t b, std::int16_t s, float x, float y) { Frm_MouseMove(b, s, x, y); });
    suscripcionArriba_ =
        pFrm.MouseUp.Subscribe([this](std::int16_t b, std::int16_t s, float x, float y) { Frm_MouseUp(b, s, x, y); });
    suscripcionSalida_ = pFrm.MouseLeave.Subscribe([this] { Frm_MouseLeave(); });

    PintarCompleto = false;
    SoloUnoPulsado = false;
    HayClipping = false;
    PintarTextoEncima = false;

    Zona.Left = pIzquierda;
    Zona.Top = pArriba;

    Activo = true;
    NumBotones_ = 0;
    HayEtiquetas = false;
    OlvidarPuntero();

    // Imagen divides the picture by the length of this text and measures the zone from Left and
    // Top, so all three must be set before it is called.
    Configuracion = std::string(PConfig);
    Imagen(std::move(PBitmap));

    ReiniciarPuntero();
}

void MultiBoton2::Imagen(platform::PicturePtr p) {
    Imagen_ = std::move(p);
    // Without a picture the face size, the zone's far corner and the offsets keep their earlier
    // values.
    if (!Imagen_) return;

    {
        auto dc = ContextoVentana();
        AnchoImagen = support::HimetricAPixelesX(dc, Imagen_->widthHimetric);
        AltoImagen = support::HimetricAPixelesY(dc, Imagen_->heightHimetric);
    }

    const auto caracteres = multiboton2::Caracteres(Configuracion);
    const auto n = static_cast<std::int32_t>(caracteres.size());
    if (n == 0) throw support::ErrorDivisionPorCero();
    // Integer division: a picture 100 pixels wide with three faces gives faces of 33, and the last
    // pixel column belongs to none.
    AnchoCara = AnchoImagen / n;
    AltoCara = AltoImagen;

    Zona.Right = multiboton2::Sumar32(Zona.Left, AnchoCara);
    Zona.Bottom = multiboton2::Sumar32(Zona.Top, AltoCara);

    DespEstado.fill(0);
    // The character at each position names the state whose face stands there. With "012" and faces
    // 40 wide the offsets are 0, 40 and 80. A character that is not a digit counts as state 0, a
    // repeated state keeps its last position, and digits above 3 are refused.
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::string_view c = caracteres[static_cast<std::size_t>(i - 1)];
        const int d = (c.size() == 1 && c[0] >= '0' && c[0] <= '9') ? c[0] - '0' : 0;
        if (d > 3) throw support::ErrorFueraDeRango();
        DespEstado[static_cast<std::size_t>(d)] = support::AInt16(static_cast<long long>(i - 1) * AnchoCara);
    }

    // An offset of 0 here means that no later face was given for the state, so the lit and the
    // pressed face stand in for each other: "01" with faces 40 wide gives both of them offset 40.
    // State 3 has no such substitute and stays at 0, the first face.
    if (DespEstado[2] == 0) DespEstado[2] = DespEstado[1];
    if (DespEstado[1] == 0) DespEstado[1] = DespEstado[2];
}

void MultiBoton2::AñadirBoton(std::int32_t Izq, std::int32_t Arr, std::int32_t Der, std::int32_t Abj, bool PSensible,
                              bool PDobleEstado, std::string_view PPolilinea, std::string_view pEti) {
    // The count is a single byte; one more than 255 would wrap it to 0.
    if (NumBotones_ == std::numeric_limits<std::uint8_t>::max()) throw support::ErrorDesbordamiento();
    // Both sizes are checked before the set grows, so a failed addition adds nothing.
    const std::int16_t ancho = support::AInt16(static_cast<long long>(Der) - Izq);
    const std::int16_t alto = support::AInt16(static_cast<long long>(Abj) - Arr);

    ++NumBotones_;
    // Makes back() the slot of the new number. After EliminarBotones the vector still holds the
    // old records, so this may shrink it, and a slot that survives keeps its old contents; that is
    // why every field is assigned below. Growth may move the records, so no reference to one may
    // be kept across an addition.
    Botones.resize(NumBotones_);
    DatosBoton& b = Botones.back();
    b.Izquierda = Izq;
    b.Arriba = Arr;
    b.Ancho = ancho;
    b.Alto = alto;
    b.DobleEstado = PDobleEstado;
    b.Sensible = PSensible;
    b.EstadoVisual = EstadoVisual::EstadoNormal;
    b.Marcado = false;
    b.Invisible = false;
    b.Bloqueado = false;
    b.Polilinea = std::string(PPolilinea);
    b.Etiqueta = std::string(pEti);

    if (!pEti.empty()) HayEtiquetas = true;
}

void MultiBoton2::AñadirBotonUnico(bool PSensible, bool PDobleEstado, std::string_view PPolilinea,
                                   std::string_view pEti) {
    EliminarBotones();
    // The far corner is one less than the face size: a face 40 wide gives Der 39 and a stored
    // Ancho of 39.
    AñadirBoton(0, 0, AnchoCara - 1, AltoCara - 1, PSensible, PDobleEstado, PPolilinea, pEti);
}

void MultiBoton2::EliminarBotones() {
    // Just the count drops. The records stay until the next addition resizes the vector, and
    // HayEtiquetas keeps its value.
    NumBotones_ = 0;
    OlvidarPuntero();
}

void MultiBoton2::ReiniciarPuntero() {
    Foco = 0;
    PulsadoDoble = 0;
}

// The pointer state names buttons by number; once the buttons are gone a later event must not reach a
// removed one (or a new button that took its number) through it.
void MultiBoton2::OlvidarPuntero() {
    ReiniciarPuntero();
    // ReiniciarPuntero leaves this number alone, so a plain pointer reset still remembers it.
    UltimoAbajo = 0;
}

void MultiBoton2::TomarZonaBoton(std::int16_t IdBot, std::int32_t& Izq, std::int32_t& Arr, std::int32_t& Der,
                                 std::int32_t& Abj) const {
    // Deliberately not checked against NumBotones: a removed button's record is still in the array.
    const DatosBoton& b = Boton(IdBot);
    // Button positions are relative to the zone. Der and Abj build on the window coordinates just
    // computed, so these two lines must come first.
    Izq = multiboton2::Sumar32(Zona.Left, b.Izquierda);
    Arr = multiboton2::Sumar32(Zona.Top, b.Arriba);
    Der = multiboton2::Sumar32(Izq, b.Ancho);
    Abj = multiboton2::Sumar32(Arr, b.Alto);
}

void MultiBoton2::AjustarResolucion(float Factor) {
    // A double holds every 32-bit integer exactly; multiplying in float would lose units above
    // 16777216.
    const double f = Factor;
    // Scales the stored values in place, so calls multiply: 2 and then 1.5 give three times the
    // first size, apart from the conversion to integers. Records of removed buttons are left as
    // they are.
    for (std::int32_t i = 1; i <= NumBotones_; ++i) {
        DatosBoton& b = Boton(i);
        b.Izquierda = support::AInt32(b.Izquierda * f);
        b.Arriba = support::AInt32(b.Arriba * f);
        b.Ancho = support::AInt16(b.Ancho * f);
        b.Alto = support::AInt16(b.Alto * f);
    }
}

// Each call also puts the clip origin back to 0; Inicializar turns clipping off again.
void MultiBoton2::EstablecerClipping(std::int32_t pTamX, std::int32_t pTamY) {
    TamClipX = pTamX;
    TamClipY = pTamY;
    OrigenClipX = 0;
    OrigenClipY = 0;
    HayClipping = true;
}

std::optional<platform::Region> MultiBoton2::RegionBoton(std::int16_t k) const {
    const std::string& polilinea = Boton(k).Polilinea;
    // The outline's numbers, read once for every hit test and repaint that asks while it stays the same.
    if (contornos_.size() < static_cast<std::size_t>(k)) contornos_.resize(static_cast<std::size_t>(k));
    // The cache is checked by comparing the outline text itself, so a slot reused by another
    // button needs no explicit invalidation.
    Contorno& c = contornos_[static_cast<std::size_t>(k - 1)];
    if (c.polilinea != polilinea) {
        const auto s = multiboton2::Caracteres(polilinea);
        c.polilinea = polilinea;
        // Eight characters make a point and a polygon needs three, hence 24. A text of 30
        // characters gives 3 points and its last 6 are ignored.
        c.puntos = s.size() < 24 ? 0 : s.size() / 8;
        c.xy.clear();
        for (std::size_t j = 0; j < c.puntos && j < maximoPuntos; ++j) {
            // Point j starts at character 8 * j: for j = 1, x is read from characters 8 to 11 and
            // y from 12 to 15.
            c.xy.push_back(support::LeerNumero(multiboton2::Unir(s, 8 * j, 4)));
            c.xy.push_back(support::LeerNumero(multiboton2::Unir(s, 8 * j + 4, 4)));
        }
    }
    if (c.puntos == 0) return std::nullopt;

    std::array<platform::Point, maximoPuntos> puntos{};
    for (std::size_t j = 0; j < c.puntos; ++j) {
        // The count may exceed 16 although just 16 points were stored, so this must stop the loop
        // before it reads beyond either array.
        if (j >= maximoPuntos) throw support::ErrorFueraDeRango();
        // The zone's origin is added here and not in the cache, so the stored numbers stay valid
        // when the zone changes.
        puntos[j].x = support::AInt32(c.xy[2 * j] + Zona.Left);
        puntos[j].y = support::AInt32(c.xy[2 * j + 1] + Zona.Top);
    }
    return platform::Region::Polygon(std::span<const platform::Point>(puntos.data(), c.puntos));
}

DatosBoton& MultiBoton2::Boton(std::int32_t k) {
    // Checked against the slots held, not NumBotones_, so removed records can still be reached;
    // callers that want live buttons test EnRango first.
    if (k < 1 || static_cast<std::size_t>(k) > Botones.size()) throw support::ErrorFueraDeRango();
    return Botones[static_cast<std::size_t>(k - 1)];
}

const DatosBoton& MultiBoton2::Boton(std::int32_t k) const {
    if (k < 1 || static_cast<std::size_t>(k) > Botones.size()) throw support::ErrorFueraDeRango();
    return Botones[static_cast<std::size_t>(k - 1)];
}

// Per-button properties. Out of range a getter answers false or empty and a setter does nothing.

bool MultiBoton2::EstadoBoton(std::int16_t NB) const {
    if (!EnRango(NB)) return false;
    const DatosBoton& b = Boton(NB);
    // A disabled button reads as off, but its mark is kept and shows again once it is enabled.
    if (b.EstadoVisual == EstadoVisual::EstadoDesactivado) return false;
    return b.DobleEstado && b.Marcado;
}

void MultiBoton2::EstadoBoton(std::int16_t NB, bool v) {
    if (!EnRango(NB)) return;
    DatosBoton& b = Boton(NB);
    if (!b.DobleEstado || b.EstadoVisual == EstadoVisual::EstadoDesactivado) return;
    if (b.Marcado != v) {
        b.Marcado = v;
        PintarBoton(NB);
    }
    // Outside the change test on purpose of the rule itself: setting a button that is already
    // marked still releases the others.
    if (v && SoloUnoPulsado) SoltarOtros(NB);
}

bool MultiBoton2::BotonActivo(std::int16_t NB) const {
    if (!EnRango(NB)) return false;
    return Boton(NB).EstadoVisual != EstadoVisual::EstadoDesactivado;
}

void MultiBoton2::BotonActivo(std::int16_t NB, bool v) {
    if (!EnRango(NB)) return;
    DatosBoton& b = Boton(NB);
    const bool activo = b.EstadoVisual != EstadoVisual::EstadoDesactivado;
    // Lit and pressed also count as active, so enabling such a button again does not drop it back
    // to the normal face.
    if (activo == v) return;
    b.EstadoVisual = v ? EstadoVisual::EstadoNormal : EstadoVisual::EstadoDesactivado;
    PintarBoton(NB);
}

bool MultiBoton2::BotonInvisible(std::int16_t NB) const { return EnRango(NB) && Boton(NB).Invisible; }

void MultiBoton2::BotonInvisible(std::int16_t NB, bool v) {
    if (!EnRango(NB)) return;
    Boton(NB).Invisible = v;
    if (v) {
        // The normal face laid over the whole zone covers the hidden button.
        const bool antes = PintarCompleto;
        PintarCompleto = true;
        // PintarCompleto is a public setting borrowed for one repaint, so it is put back on both
        // ways out, including when Pintar throws.
        try {
            Pintar();
        } catch (...) {
            PintarCompleto = antes;
            throw;
        }
        PintarCompleto = antes;
    } else {
        PintarBoton(NB);
    }
}

std::string MultiBoton2::TextoEtiqueta(std::int16_t NB) const {
    if (!EnRango(NB)) return {};
    return Boton(NB).Etiqueta;
}

void MultiBoton2::TextoEtiqueta(std::int16_t NB, std::string_view v) {
    if (!EnRango(NB)) return;
    Boton(NB).Etiqueta = std::string(v);
    // Goes up and never down here: emptying the last label leaves it true until Inicializar.
    if (!v.empty()) HayEtiquetas = true;
}

bool MultiBoton2::BotonBloqueado(std::int16_t NB) const { return EnRango(NB) && Boton(NB).Bloqueado; }

void MultiBoton2::BotonBloqueado(std::int16_t NB, bool v) {
    if (!EnRango(NB)) return;
    Boton(NB).Bloqueado = v;
}

std::int16_t MultiBoton2::BotonPulsado() const {
    for (std::int16_t i = 1; i <= NumBotones_; ++i) {
        // The lowest number wins when several are marked, and a disabled button is passed over
        // because EstadoBoton answers false for it.
        if (Boton(i).DobleEstado && EstadoBoton(i)) return i;
    }
    return 0;
}

void MultiBoton2::DesactivarTodos() {
    for (std::int16_t i = 1; i <= NumBotones_; ++i) {
        // Looks at the mark itself, so disabled buttons are cleared too, which EstadoBoton(i,
        // false) would refuse to do.
        if (Boton(i).Marcado) {
            Boton(i).Marcado = false;
            PintarBoton(i);
        }
    }
}

void MultiBoton2::SoltarOtros(std::int16_t k) {
    for (std::int16_t i = 1; i <= NumBotones_; ++i) {
        // Button k is left untouched, whatever its mark; others lose theirs even while disabled.
        if (i != k && Boton(i).Marcado) {
            Boton(i).Marcado = false;
            PintarBoton(i);
        }
    }
}
