#pragma once

/// Lets a match of GameType::Online be led by BoardLayerMultiplayer, and its results screen talk to the other
/// device, and settles the online matches that an earlier run left open. The application calls this at
/// launch. Further calls change nothing.
void installOnlineBoard();
