#pragma once

// One entry of the sound pool player's tables: in the dictionary a loaded sound's pool id (`flag`
// true once loaded), in the channel array the stream now playing on the channel. 0 = none.
struct AudioPlayerData {
    int id = 0;
    bool flag = false;
};
