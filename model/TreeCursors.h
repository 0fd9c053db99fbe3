#pragma once

#include "model/Classd.h"

// Where the project's current switchboard and that switchboard's current panel stand: taken
// before a step that moves them, put back after it.
struct TreeCursors {
    TGrsed* switchboard = nullptr;
    TSitid* panel = nullptr;

    // Those of the project (none without one).
    static TreeCursors Current() {
        TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
        return {sw, sw ? sw->Panels.Cursor : nullptr};
    }
    // Makes them the project's current switchboard and panel again (nothing without a project).
    void PutBack() const {
        if (!ProjectRoot) return;
        ProjectRoot->Switchboards.Cursor = switchboard;
        if (switchboard) switchboard->Panels.Cursor = panel;
    }
};
