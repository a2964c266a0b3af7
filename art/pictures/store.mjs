// The store front and its two small menus.

import { glints } from '../lib/decor.mjs';
import { halo, outlined, wood } from '../lib/materials.mjs';
import { raised, recess, tile } from '../lib/panels.mjs';
import { bullseye, crown, lying, powderTin, prizeWheel, showStriker } from '../lib/props.mjs';
import { blur, ellipse, join, linear, path, picture, place, rect, stroke, times } from '../lib/svg.mjs';
import { text } from '../lib/text.mjs';
import { coins, hoard, notes } from '../lib/treasure.mjs';
import { plate } from '../lib/widgets.mjs';
import {
  black,
  blue,
  ebony,
  gold,
  green,
  ink,
  ivory,
  orange,
  pink,
  purple,
  red,
  silver,
  teal,
  white,
} from '../palette.mjs';

const folder = 'Store';

/** A market stall: a striped awning over a lit shelf. */
function stall(width, height) {
  const stripes = 22;
  const pitch = (width - 8) / stripes;
  const scallop = (index, drop) => `M${4 + index * pitch} 4h${pitch}v${44 + drop}a${pitch / 2} 30 0 0 1 ${-pitch} 0Z`;
  const canvas = (ramp) =>
    linear([
      [0, ramp.dark],
      [0.45, ramp.light],
      [0.55, ramp.base],
      [1, ramp.dark],
    ]);
  return join(
    place(
      [20, 10],
      recess(
        width - 40,
        height - 20,
        ellipse(width / 2, height * 0.5, width * 0.55, height * 0.6, halo(teal.base, 0.2)),
      ),
    ),
    blur(
      6,
      times(stripes - 2, (index) => path(scallop(index + 1, 14), { fill: black, opacity: 0.5 })),
    ),
    times(stripes, (index) => path(scallop(index, 0), outlined(canvas(index % 2 ? ivory : red), 3))),
    wood(2, height - 32, width - 4, 30, { radius: 10 }),
    rect(2, height - 32, width - 4, 30, 10, stroke(ink, 4)),
  );
}

/** The neon sign, dark or lit. */
function openSign(lit) {
  const tubes = (letters, border, weight) =>
    join(
      rect(20, 20, 400, 64, 22, stroke(border, 3 + weight)),
      text('STORE OPEN', 220, 52, 50, { fill: letters, outline: letters, weight: weight / 2, drop: 0, spacing: 4 }),
    );
  return join(
    plate(0, 0, 440, 104, { ramp: ebony, radius: 34 }),
    lit ? [blur(6, tubes(pink.base, teal.base, 7)), tubes(white, teal.light, 0)] : tubes(pink.base, teal.dark, 0),
  );
}

const royalStriker = showStriker({ rim: gold, enamel: purple, jewels: red });
const big = (scale, drawing, y = 0) => raised(place([0, y, scale], drawing));

// Five of these and the gaps between them just fill the store's list.
const entry = (name, ramp, label, ...scene) =>
  picture(folder, name, 260, 440, tile(260, 440, { ramp, label, scene, size: 46 }));
const wideEntry = (name, ramp, label, ...scene) =>
  picture(folder, name, 560, 420, tile(560, 420, { ramp, label, scene }));

export default [
  picture(folder, 'store_bg.png', 1790, 690, stall(1790, 690)),
  picture(folder, 'text_storeopen.png', 440, 104, openSign(false)),
  picture(folder, 'text_storeopen_glow.png', 440, 104, openSign(true)),
  entry(
    'btn_striker.png',
    red,
    'STRIKERS',
    lying([-48, -76, 1.2], showStriker({ enamel: green })),
    lying([56, -40, 1.15], royalStriker),
    lying([-6, 52, 1.75], showStriker()),
    glints([76, -116, 16]),
  ),
  entry('btn_cash.png', teal, 'CASH', big(2.3, hoard(notes))),
  entry('btn_coin.png', blue, 'COINS', big(2.5, hoard(coins))),
  entry('btn_Item.png', orange, 'ITEMS', raised(place([26, -58, 1.7], bullseye()), place([-22, 56, 1.8], powderTin()))),
  entry(
    'btn_luckywheel_store.png',
    purple,
    'LUCKY WHEEL',
    big(2.35, prizeWheel(), 4),
    glints([-84, -122, 16], [90, 126, 12]),
  ),
  wideEntry(
    'btn_striker_standard.png',
    blue,
    'STANDARD',
    lying([-146, 30, 1.6], showStriker({ enamel: green })),
    lying([146, 30, 1.6], showStriker({ enamel: red, petals: ivory })),
    lying([0, 0, 2.4], showStriker({ rim: silver })),
  ),
  wideEntry(
    'btn_striker_premium.png',
    purple,
    'PREMIUM',
    lying([-150, 40, 1.5], showStriker({ rim: gold, enamel: ebony, jewels: teal })),
    lying([150, 40, 1.5], showStriker({ rim: gold, enamel: teal, jewels: pink })),
    lying([0, 34, 2.15], showStriker({ rim: gold, enamel: red, jewels: blue })),
    raised(place([0, -94, 1.25], crown())),
    glints([-120, -84, 22], [140, -70, 16]),
  ),
  wideEntry('btn_powder.png', purple, 'POWDER', big(2.75, powderTin()), glints([-160, -60, 20], [180, 50, 14])),
  wideEntry('btn_bullseye.png', teal, 'BULLSEYE', big(2.7, bullseye()), glints([-170, -70, 20], [170, 60, 14])),
];
