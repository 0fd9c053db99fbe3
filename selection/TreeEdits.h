#pragma once
// The tree edits of the main window that the cascade walks use: finding a cascade's head,
// numbering a cascade and exchanging the places of two panels.
#include <vector>

class TreeEditing;
class TGrsed;
class TSitid;

namespace selection {

// The main window's tree edits (its hooks redistribute the group lines of exchanged panels and
// its window lists are rebuilt), installed by it (SetTreeEdits); while none is installed, plain
// tree edits without window lists or hooks.
TreeEditing& TreeEdits();
// Installs the tree edits; ForgetTreeEdits takes them away when they are the ones installed.
void SetTreeEdits(TreeEditing* edits);
void ForgetTreeEdits(const TreeEditing* edits);

// Exchanges the places of two panels of the switchboard with the tree edits (SwapPanels); while
// an ExchangeTrial runs, only their fields, and the trial keeps the exchange.
void ExchangePanels(TGrsed& switchboard, TSitid* first, TSitid* second);

// A run of panel exchanges tried out on the panels' fields alone (the costly part of an exchange,
// taking the group lines off and putting them back, is left out), then made for good with the
// fewest exchanges that give the same order. An order that comes back to where it started, as the
// feed repair and the cascade reordering give on a settled switchboard, takes no lines off: the
// lines of the panels exchanged are only distributed again, as the exchanges leave them.
class ExchangeTrial {
public:
    ExchangeTrial();
    // Makes the exchanges final, when MakeFinal has not.
    ~ExchangeTrial();
    ExchangeTrial(const ExchangeTrial&) = delete;
    ExchangeTrial& operator=(const ExchangeTrial&) = delete;

    // Takes the tried exchanges back, moves every panel to where they had put it and ends as the
    // last of them would have ended; the cursors stay where the trial left them.
    void MakeFinal();
    // The switchboards whose panels were exchanged: their panels' records are made anew.
    std::vector<const TGrsed*> Switchboards() const;

private:
    struct Exchange {
        TGrsed* switchboard;
        TSitid* first;
        TSitid* second;
    };
    std::vector<Exchange> made_;
    bool final_ = false;
    friend void ExchangePanels(TGrsed&, TSitid*, TSitid*);
};

}  // namespace selection
