#pragma once
// The three game objects every screen reads: the player list, the high-score table and the
// current player's profile. Built once each before the entry function, in that order, and
// destroyed in reverse at process end; destruction saves nothing (the exit hook saves).
class HighScoreTable;
class PlayerList;
class PlayerProfile;

PlayerList& GetPlayerList();
HighScoreTable& GetHighScoreTable();
PlayerProfile& GetCurrentProfile();
