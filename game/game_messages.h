#pragma once
// The messages the game's dialogs send each other through Dialog::OnNotify (source id, code 0,
// a, b), to the dialog that is on top after the sender closed. These numbers have no name in
// the id table.
enum GameMessage : int {
  kMessagePlayerMade = 313,       // a player was created
  kMessagePlayerChosen = 315,     // a player was chosen; a = BTN_OK
  kMessageRelaxedSwitched = 327,  // a = 1 relaxed mode on, 0 off
  kMessageAnswered = 432,         // a = the button (BTN_OK, BTN_YES, BTN_NO), b = the asker's value
};
