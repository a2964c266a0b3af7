#pragma once

/// Lets a match of GameType::Online be led by BoardLayerMultiplayer. The application calls this at launch.
/// Further calls change nothing.
void installOnlineBoard();
