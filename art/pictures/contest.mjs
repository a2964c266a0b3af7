// The screens before and after a match: player cards, the prize and the winner's badge.

import { glints, lattice, mandala } from '../lib/decor.mjs';
import { metal } from '../lib/materials.mjs';
import { band, buttonPicture, flanks, iconPicture, niche, ribbon } from '../lib/panels.mjs';
import { crown } from '../lib/props.mjs';
import { clip, fade, join, path, picture, place, rect, stroke } from '../lib/svg.mjs';
import { goldLetters, text } from '../lib/text.mjs';
import { coin } from '../lib/tokens.mjs';
import { coins, hoard } from '../lib/treasure.mjs';
import { frame, plate, well } from '../lib/widgets.mjs';
import { brass, green, ink, navy, purple, teak } from '../palette.mjs';

const [cardWidth, cardHeight] = [460, 540];

/** The card is drawn a second time over the player's picture, so it has a window and casts no shadow. */
function card() {
  const window = [142, 47, 176, 176, 14];
  const cloth = [
    lattice(0, 0, cardWidth, cardHeight, { pitch: 72, opacity: 0.035 }),
    fade(0.3, place([230, 520, 3.3], mandala())),
    flanks(230, 135, 206, 0.8),
  ];
  return join(
    clip(
      path(`M0 0H${cardWidth}V${cardHeight}H0ZM142 47V223H318V47Z`, { clipRule: 'evenodd' }),
      frame(0, 0, cardWidth, cardHeight, { border: 22, radius: 40, content: cloth }),
    ),
    rect(...window, stroke(ink, 16)),
    rect(...window, stroke(metal(brass), 10)),
  );
}

const stake = join(
  plate(20, 8, 260, 68, { ramp: teak, radius: 34 }),
  well(34, 20, 232, 44, { radius: 22 }),
  place([44, 42, 0.82], coin()),
);

const prizePanel = niche(
  0,
  14,
  270,
  256,
  { ramp: purple, focus: [135, 125], rim: 6 },
  band(182, 270, 90),
  text('PRIZE', 135, 48, 34, { fill: goldLetters }),
);

const winnerBadge = join(
  place([230, 44, 0.95], crown()),
  ribbon(230, 112, 300, 72),
  text('WINNER', 230, 111, 56, { fill: goldLetters }),
  glints([160, 40, 16], [304, 52, 12]),
);

export default [
  picture('PlayerSelection', 'player_bg.png', cardWidth, cardHeight, card()),
  picture('PlayerSelection', 'playerselectionplayer_coins.png', 280, 84, stake),
  picture('PlayerSelection', 'coinsa_count_bg.png', 270, 270, prizePanel),
  iconPicture('PlayerSelection', 'playerselectionicon_coin.png', 140, place([0, -7, 0.82], hoard(coins))),
  picture('WinScreen', 'text_winner_win.png', 460, 170, winnerBadge),
  buttonPicture('WinScreen', 'btn_playagain_win.png', 420, 110, { ramp: green }),
  buttonPicture('WinScreen', 'btn_share_win.png', 420, 110, { ramp: navy }),
];
