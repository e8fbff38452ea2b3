#pragma once
// The step a won turn makes in the player's progression: a won scene opens its mini-game, a
// won mini-game moves on to the next level's scene. The finished game (the last level's scene
// won) stays where it is.
class PlayerProfile;

void CompleteTurn(PlayerProfile* profile);
