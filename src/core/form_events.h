#pragma once

#include <cstdint>

#include "core/toolkit.h"

// Every event a toolkit delivers to the window's logic. Handler names are
// the control's name and the event's, joined by an underscore.
class FormEvents {
public:
    virtual ~FormEvents() = default;

    virtual void Form_Load() = 0;
    virtual void Form_Resize() = 0;
    virtual void Form_Unload(int16_t& Cancel) = 0;
    virtual void timStartup_Timer() = 0;

    virtual void cmdLoad_Click() = 0;
    virtual void cmdSave_Click() = 0;
    virtual void cmdFront_Click() = 0;
    virtual void cmdNoteNo_Click() = 0;
    virtual void cmdMemoNo_Click() = 0;

    virtual void rtbText_Click(int16_t Index) = 0;
    virtual void rtbText_GotFocus(int16_t Index) = 0;
    virtual void rtbText_LostFocus(int16_t Index) = 0;
    virtual void rtbText_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float x,
                                   float y) = 0;
    virtual void rtbText_OLEStartDrag(int16_t Index, DragData& Data, int32_t& AllowedEffects) = 0;
};
