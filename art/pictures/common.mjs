// What several screens share: popups, counters, level stars, portraits and the busy indicator.

import { glints, lattice, mandala, mirrored, sunburst } from '../lib/decor.mjs';
import { backArrow } from '../lib/glyphs.mjs';
import { halo, lacquer, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, flanks, iconPicture, plaque, recess } from '../lib/panels.mjs';
import { portrait, rack, showBoard } from '../lib/props.mjs';
import {
  around,
  circle,
  clip,
  fade,
  join,
  path,
  picture,
  place,
  polar,
  polygon,
  rect,
  shadow,
  stroke,
  times,
} from '../lib/svg.mjs';
import { cash, coin, piece, starPath } from '../lib/tokens.mjs';
import { frame, plate, roundButton, well } from '../lib/widgets.mjs';
import {
  black,
  blue,
  brass,
  bronze,
  ebony,
  gold,
  green,
  ink,
  ivory,
  orange,
  pink,
  purple,
  red,
  rosewood,
  silver,
  teak,
  teal,
  white,
} from '../palette.mjs';

const fullScreenPopup = join(
  rect(0, 0, 1920, 1080, 0, rosewood.deep),
  frame(-4, -4, 1928, 1088, {
    border: 26,
    radius: 20,
    content: [
      lattice(0, 0, 1920, 1080),
      fade(
        0.12,
        mirrored(
          960,
          [30, 1050].map((y) => place([30, y, 5], mandala(gold.light, 0.4))),
        ),
      ),
    ],
  }),
  flanks(960, 78, 630, 0.8),
  plaque(960, 74, 620, 128),
);

const dialog = join(
  shadow({ dy: 6, blur: 6 }, frame(14, 48, 1072, 554, { content: [lattice(0, 0, 1100, 620, { opacity: 0.035 })] })),
  plaque(550, 62, 560, 118),
);

/** The left end is free for the main menu's plus button. */
const counter = (token) =>
  join(
    plate(0, 5, 320, 66, { ramp: teak, radius: 33 }),
    well(13, 17, 294, 42, { radius: 21 }),
    place([301, 38, 0.76], token),
  );

const starRamps = [bronze, silver, gold, green, teal, blue, purple, pink, red, { ...ebony, light: gold.base }];

/** Plumper than the plain star, to hold three digits, and exactly centred, to be turned. */
function levelStar(ramp) {
  const shape = starPath(44, 28);
  const facet = (side, fill) => path(polygon([[0, 0], polar(44, 0), polar(28, 36 * side)]), { fill, opacity: 0.25 });
  return join(
    path(shape, outlined(ink, 10)),
    path(shape, outlined(lacquer(ramp), 3, ramp.light)),
    around(5, () => [facet(-1, white), facet(1, ramp.deep)]),
    circle(0, 0, 23, halo(ramp.deep, 0.5)),
  );
}

// The game turns the second star by 30 degrees; 6 more put its points midway between the first star's.
const stars = starRamps.map((ramp, index) => [
  iconPicture('Profile', `star${index + 1}.png`, 100, levelStar(ramp)),
  iconPicture('Profile', `sstar${index + 1}.png`, 100, place([0, 0, 1, 6], levelStar(ramp))),
]);

const framedPortrait = join(
  clip(rect(-49, -49, 98, 98, 9), portrait()),
  rect(-47.5, -47.5, 95, 95, 8, stroke(ink, 5)),
  rect(-47.5, -47.5, 95, 95, 8, stroke(metal(brass), 2.6)),
);

const spinnerFrames = 13;

/** A ring of pieces that the queen runs round. */
const spinner = (step) =>
  times(spinnerFrames, (index) => {
    const freshness = 1 - ((step - index + spinnerFrames) % spinnerFrames) / spinnerFrames;
    const at = [...polar(39, (360 * index) / spinnerFrames), 0.09 + 0.115 * freshness];
    return fade(0.25 + 0.75 * freshness, place(at, piece(index === step ? red : ivory)));
  });

const prize = (drawing) => [
  sunburst(0, 0, 50, { opacity: 0.9 }),
  place([0, 0, 0.6], drawing),
  glints([-25, -24, 9], [28, 18, 6]),
];

export default [
  picture('Settings', 'large_popup.png', 1920, 1080, fullScreenPopup),
  picture('Settings', 'settings_bg copy.png', 1750, 846, recess(1750, 846)),
  picture('MasterScene', 'resetPass_popup.png', 1100, 620, dialog),
  buttonPicture('GamePlay', 'btn_leave.png', 400, 110, { ramp: red }),
  buttonPicture('GamePlay', 'btn_keepplaying.png', 400, 110, { ramp: green }),
  // Wider than its key, because the results screen sets it against the screen's edge.
  picture(
    'MainMenu',
    'btn_back.png',
    140,
    112,
    roundButton(70, 56, 50, { ramp: orange, icon: backArrow(orange.deep) }),
  ),
  picture('MainMenu', 'count_coins.png', 340, 76, counter(coin())),
  picture('MainMenu', 'count_cash.png', 340, 76, counter(cash())),
  iconPicture('Store', 'coin_large.png', 360, prize(coin())),
  iconPicture('Store', 'cash_large.png', 360, prize(place([0, 0, 1.15], cash()))),
  iconPicture('Friends', 'friend_row_coin.png', 50, coin()),
  stars,
  iconPicture('MainMenu', 'xp_star_main.png', 60, levelStar(gold)),
  iconPicture('Friends', 'friend_star.png', 86, levelStar(gold)),
  iconPicture('PlayerSelection', 'playerselectionstar_count.png', 112, levelStar(gold)),
  iconPicture('Profile', 'user.png', 240, framedPortrait),
  iconPicture('LeaderBoard', 'profilepic.png', 74, framedPortrait),
  iconPicture('MainMenu', 'profilepic_main.png', 104, portrait()),
  iconPicture('PlayerSelection', 'player_mask.png', 190, portrait()),
  picture('Activity', 'blackscreen.png', 16, 1080, rect(0, 0, 16, 1080, 0, black)),
  times(spinnerFrames, (step) => iconPicture('Activity', `${step + 1}.png`, 200, spinner(step))),
  iconPicture('Splash', 'icon.png', 256, showBoard(), rack(11.5)),
];
