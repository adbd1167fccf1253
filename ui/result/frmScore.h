// The result window: a borderless picture with the outcome written in its middle and a skinned close
// button; shown modally over the main window, it closes with its button, or with Return, Escape or Space.
#pragma once

#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

class MultiBoton2;

class frmScore : public platform::Form {
public:
    // principal: the main window, whose font the message takes.
    explicit frmScore(const platform::Form& principal);
    ~frmScore() override;

    void Form_Initialize();
    void Form_Load();
    void Form_Paint();
    void MB_BotonAbajo(int16_t IdBoton);
    void Form_KeyDown(int16_t KeyCode, int16_t Shift, bool repetida);

    platform::Label lbMsg;
    MultiBoton2& MB() { return *MB_; }
    const platform::PicturePtr& imgMB() const { return imgMB_; }

private:
    const platform::Form& principal_;
    platform::PicturePtr imgMB_;
    std::unique_ptr<MultiBoton2> MB_;
    platform::Subscription subs_[4];
};
