#pragma once
// A set of skinned buttons over areas of a host window: every button is a rectangle (optionally shaped by a
// polygon) cut from one picture of side-by-side faces, one face per visual state. The set listens to its host
// window's pointer events itself and reports presses, releases and moves through its events.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Picture.h"
#include "platform/drawing/Region.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

enum class EstadoVisual : std::int16_t {
    EstadoNormal = 0,
    EstadoResaltado = 1,
    EstadoHundido = 2,
    EstadoDesactivado = 3,
};

struct DatosBoton {
    std::int32_t Izquierda = 0; // face coordinates
    std::int32_t Arriba = 0;
    std::int16_t Ancho = 0;
    std::int16_t Alto = 0;
    ::EstadoVisual EstadoVisual = ::EstadoVisual::EstadoNormal;
    bool Marcado = false;
    bool DobleEstado = false;
    bool Sensible = false;
    std::string Polilinea; // 8 characters a point: x in 1..4, y in 5..8
    std::string Etiqueta;
    bool Invisible = false;
    bool Bloqueado = false;
};

class MultiBoton2 {
public:
    MultiBoton2();
    ~MultiBoton2();
    // The subscriptions to the host window point at this object.
    MultiBoton2(const MultiBoton2&) = delete;
    MultiBoton2& operator=(const MultiBoton2&) = delete;

    void Inicializar(platform::Form& pFrm, std::int32_t pIzquierda, std::int32_t pArriba, platform::PicturePtr PBitmap,
                     std::string_view PConfig);

    const platform::PicturePtr& Imagen() const { return Imagen_; }
    void Imagen(platform::PicturePtr p);

    // X = Y = -999 resets the pointer machine as ReiniciarPuntero does.
    std::int16_t ActuarControl(std::int32_t X, std::int32_t Y, bool Accion);
    // Forgets the pressed and the toggling button; repaints nothing.
    void ReiniciarPuntero();
    void Pintar();

    std::uint8_t NumBotones() const { return NumBotones_; }
    void AñadirBoton(std::int32_t Izq, std::int32_t Arr, std::int32_t Der, std::int32_t Abj, bool PSensible,
                     bool PDobleEstado, std::string_view PPolilinea = {}, std::string_view pEti = {});

    bool EstadoBoton(std::int16_t NB) const;
    void EstadoBoton(std::int16_t NB, bool v);
    bool BotonActivo(std::int16_t NB) const;
    void BotonActivo(std::int16_t NB, bool v);

    std::int16_t BotonPulsado() const;
    void DesactivarTodos();
    void EliminarBotones();
    void AñadirBotonUnico(bool PSensible, bool PDobleEstado, std::string_view PPolilinea = {},
                          std::string_view pEti = {});
    void TomarZonaBoton(std::int16_t IdBot, std::int32_t& Izq, std::int32_t& Arr, std::int32_t& Der,
                        std::int32_t& Abj) const;
    std::int16_t BotonCoordenadas(std::int32_t X, std::int32_t Y) const;

    void Frm_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Frm_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Frm_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Frm_MouseLeave();

    const platform::PicturePtr& Cursor() const { return ImagenCursor; }
    void Cursor(platform::PicturePtr p) { ImagenCursor = std::move(p); }

    bool BotonInvisible(std::int16_t NB) const;
    void BotonInvisible(std::int16_t NB, bool v);
    std::string TextoEtiqueta(std::int16_t NB) const;
    void TextoEtiqueta(std::int16_t NB, std::string_view v);
    void AjustarResolucion(float Factor);
    bool BotonBloqueado(std::int16_t NB) const;
    void BotonBloqueado(std::int16_t NB, bool v);
    void EstablecerClipping(std::int32_t pTamX, std::int32_t pTamY);
    void LeerBotonesFichero(const std::string& FicheroDatos, bool PSensible, bool PDobleEstado);

    // What the set holds, read only. A button's record, NB from 1 to the slots ever filled (a removed
    // button's record stays readable, as for TomarZonaBoton); otherwise support::ErrorFueraDeRango.
    const DatosBoton& Datos(std::int16_t NB) const { return Boton(NB); }
    // The rectangle of one face where Inicializar placed it in the window.
    platform::Rect Area() const { return {Zona.Left, Zona.Top, Zona.Right, Zona.Bottom}; }
    // The button that holds the pointer (lit or pressed), 0 for none.
    std::int16_t BotonConPuntero() const { return Foco; }
    // The two-state button pressed and not yet released over itself, 0 for none.
    std::int16_t BotonPendiente() const { return PulsadoDoble; }
    // Whether a label was given since Inicializar, and whether EstablecerClipping was called since.
    bool ConEtiquetas() const { return HayEtiquetas; }
    bool ConRecorte() const { return HayClipping; }

    // Public fields.
    std::int32_t hWnd = 0; // nothing is drawn while it is 0 or negative
    bool Activo = true;
    bool SoloUnoPulsado = false;
    bool PintarCompleto = false;
    bool Transparente = false;
    bool PintarTextoEncima = false;
    platform::Form* Frm = nullptr;

    platform::Event<std::int16_t> BotonAbajo;
    platform::Event<std::int16_t> BotonArriba;
    platform::Event<std::int16_t> MoverBoton;
    platform::Event<> PerderFoco;

private:
    struct Rectangulo {
        std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    // Painter.
    void PintarBoton(std::int16_t k, platform::DeviceContext* dc = nullptr);
    EstadoVisual CaraDe(const DatosBoton& b) const;
    platform::DeviceContext ContextoVentana() const;
    bool HayVentana() const;
    bool VentanaViva() const;

    // Model.
    std::optional<platform::Region> RegionBoton(std::int16_t k) const;
    void SoltarOtros(std::int16_t k);
    bool EnRango(std::int16_t NB) const { return NB >= 1 && NB <= NumBotones_; }
    DatosBoton& Boton(std::int32_t k);
    const DatosBoton& Boton(std::int32_t k) const;
    void OlvidarPuntero();
    void SoltarFoco();

    std::vector<DatosBoton> Botones = std::vector<DatosBoton>(1); // slot k at index k - 1
    std::uint8_t NumBotones_ = 0;
    Rectangulo Zona;
    platform::PicturePtr Imagen_;
    std::int32_t AnchoImagen = 0, AltoImagen = 0;
    std::string Configuracion;
    std::int32_t AnchoCara = 0, AltoCara = 0;
    std::array<std::int16_t, 4> DespEstado{};
    platform::PicturePtr ImagenCursor;
    bool HayEtiquetas = false;
    std::int16_t UltimoAbajo = 0;
    std::uint8_t Foco = 0;
    std::uint8_t PulsadoDoble = 0;
    bool EnBoton = false;
    bool HayClipping = false;
    std::int32_t TamClipX = 0, TamClipY = 0, OrigenClipX = 0, OrigenClipY = 0;

    platform::Subscription suscripcionAbajo_, suscripcionMover_, suscripcionArriba_, suscripcionSalida_;
    const platform::Form* suscrito_ = nullptr; // the window the subscriptions were made on
    // Cleared by the destructor: an event handler may destroy the set while its raise is running.
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);

    // A button's outline as read: its points and their numbers (x, y, ...; at most the first 16 points). The
    // empty outline, which has none, is the one read at first.
    static constexpr std::size_t maximoPuntos = 16;
    struct Contorno {
        std::string polilinea;
        std::size_t puntos = 0;
        std::vector<double> xy;
    };
    mutable std::vector<Contorno> contornos_; // slot k at index k - 1
};
