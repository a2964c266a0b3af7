// Leaderboards, profiles and the pop-ups for friend requests and challenges.

import { lattice, mandala } from '../lib/decor.mjs';
import { halo, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, flanks, recess } from '../lib/panels.mjs';
import { trophy } from '../lib/props.mjs';
import { circle, fade, join, linear, picture, place, rect } from '../lib/svg.mjs';
import { frame, plate, well } from '../lib/widgets.mjs';
import { blue, brass, gold, orange, purple, red, rosewood, silver, teal, velvet } from '../palette.mjs';

const rowWidth = 1670;

/** With hollows for the rank and the score. */
const leaderRow = (ramp, trim) =>
  join(plate(0, 2, rowWidth, 96, { ramp, trim }), well(28, 24, 112, 52, { ramp }), well(1312, 22, 334, 56, { ramp }));

const strikerMount = join(
  rect(2, 2, 156, 156, 24, outlined(metal(brass), 3)),
  well(8, 8, 144, 144, { ramp: velvet, radius: 18 }),
  circle(80, 80, 72, halo(teal.light, 0.55)),
);

/** A sash for the portrait and the figures, under a small crest. */
const profilePanel = recess(
  1800,
  850,
  fade(0.1, place([1350, 850, 7], mandala(gold.light, 0.4))),
  rect(-10, 100, 1820, 326, 0, outlined(linear([velvet.base, velvet.dark]), 3, brass.dark)),
  lattice(0, 100, 1800, 326, { opacity: 0.03 }),
  place([900, 54, 0.68], trophy()),
  flanks(900, 54, 110, 1.1),
);

export default [
  picture('LeaderBoard', 'friend_list_scroll.png', 1730, 724, recess(1730, 724)),
  picture('LeaderBoard', 'leader_row_silver.png', rowWidth, 100, leaderRow(rosewood, silver)),
  picture('LeaderBoard', 'leader_row_yellow.png', rowWidth, 100, leaderRow(gold, gold)),
  buttonPicture('LeaderBoard', 'Leader_button.png', 580, 100, { ramp: velvet }),
  buttonPicture('LeaderBoard', 'Leader_buttonpressed.png', 580, 100, { ramp: orange }),
  picture('Profile', 'profile_bgbig.png', 1800, 850, profilePanel),
  picture('Profile', 'profile_container.png', 860, 310, plate(0, 0, 860, 310, { ramp: rosewood, radius: 28 })),
  picture('Profile', 'striker_bg.png', 160, 160, strikerMount),
  picture('Friends', 'strip_large.png', 900, 180, frame(0, -40, 900, 220, { border: 14, radius: 30, cloth: purple })),
  buttonPicture('Friends', 'tab_blue.png', 210, 84, { ramp: blue }),
  buttonPicture('Friends', 'btn_reject.png', 210, 84, { ramp: red }),
];
