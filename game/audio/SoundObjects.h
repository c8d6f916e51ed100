#pragma once

// The app's effect player and its music, made by the first scene that needs them and kept from
// then on: the other scenes find them already there. The clips are the generated sounds.
void AddSoundObjects();
