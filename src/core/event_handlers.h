// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/qnamespace.h>
#include <QString>

// Every event a toolkit delivers to the strip's logic. Handler names are the
// control's name and the event's, joined by an underscore; the column boxes'
// handlers receive the column's Index.
class EventHandlers {
public:
    virtual ~EventHandlers() = default;

    virtual void Form_Load() = 0;
    virtual void Form_Resize() = 0;
    virtual void Form_Unload() = 0;
    virtual void timStartup_Timer() = 0;
    // The recovery timer's one tick, a while after the last edit.
    virtual void timRecovery_Timer() = 0;

    virtual void cmdLoad_Click() = 0;
    virtual void cmdSave_Click() = 0;
    virtual void cmdFront_Click() = 0;
    virtual void cmdNoteNo_Click() = 0;
    virtual void cmdMemoNo_Click() = 0;
    // The note button stepped back by its key: the note before is shown.
    virtual void cmdNoteNo_Back() = 0;

    virtual void rtbText_Click(int Index) = 0;
    virtual void rtbText_GotFocus(int Index) = 0;
    virtual void rtbText_LostFocus(int Index) = 0;
    virtual void rtbText_MouseDown(int Index) = 0;
    // The user changed the column's text (typing, a drop, a paste, an undo);
    // a text the logic sets is no change.
    virtual void rtbText_Change(int Index) = 0;
    // A drag of the column's text starts: the handler returns what the
    // receiving program may do with it (none: no drag).
    virtual Qt::DropActions rtbText_OLEStartDrag(int Index) = 0;

    // The find line: the text it looks for is now `text` (also when it
    // opens); Enter or F3 asks for the next snippet that holds it.
    virtual void txtFind_Change(const QString& text) = 0;
    virtual void txtFind_FindNext() = 0;
};
