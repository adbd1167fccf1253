// The result window's design, its message font and its close button.
#include "ui/result/frmScore.h"

#include "support/Imagenes.h"
#include "ui/buttons/MultiBoton2.h"

frmScore::frmScore(const platform::Form& principal) : lbMsg(*this), principal_(principal) {
    SetCaption("Form1");
    SetBorderless(true);
    SetOuterSize(590, 307);
    SetPicture(support::ImagenesIncorporadas().FondoScore);
    SetForeColor(platform::COLORREF{0x00FFFFFF});
    lbMsg.Move(152, 112, 257, 121);
    lbMsg.SetForeColor(platform::COLORREF{0x00FFFFFF});
    lbMsg.SetCaption("");
    imgMB_ = support::ImagenesIncorporadas().Cerrar;
    subs_[0] = LoadEvent.Subscribe([this] { Form_Load(); });
    subs_[1] = Paint.Subscribe([this] { Form_Paint(); });
    subs_[3] = KeyDown.Subscribe([this](int16_t k, int16_t s, bool r) { Form_KeyDown(k, s, r); });
    // Must run before the window loads or paints, since both handlers dereference MB_, which is
    // null until this call.
    Form_Initialize();
}

// Defined here because the header only forward-declares MultiBoton2, and unique_ptr needs the
// complete type to delete it.
frmScore::~frmScore() = default;

void frmScore::Form_Initialize() {
    MB_ = std::make_unique<MultiBoton2>();
    // Fills slot 2, which the constructor skips because the button has to exist before its event
    // can be subscribed to.
    subs_[2] = MB_->BotonAbajo.Subscribe([this](int16_t id) { MB_BotonAbajo(id); });
}

void frmScore::Form_Load() {
    // Works on a copy of the label's font, so settings other than name and size carry over.
    platform::StdFont fuente = lbMsg.Font();
    fuente.Name = principal_.Font().Name;
    fuente.Size = 24;
    lbMsg.SetFont(fuente);
    MB_->Inicializar(*this, 464, 96, imgMB_, "01");
    MB_->AñadirBotonUnico(true, false, "", "");
}

void frmScore::Form_Paint() { MB_->Pintar(); }

// The id is ignored: any button press closes the window, and Form_KeyDown's 1 is just a filler.
void frmScore::MB_BotonAbajo(int16_t /*IdBoton*/) { Unload(); }

void frmScore::Form_KeyDown(int16_t KeyCode, int16_t /*Shift*/, bool repetida) {
    namespace k = platform::keys;
    // A key held since before the window opened is not an answer to it.
    if (!repetida && (KeyCode == k::Return || KeyCode == k::Escape || KeyCode == k::Space)) MB_BotonAbajo(1);
}
