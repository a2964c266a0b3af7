// The rows of the two striker lists.

import { padlock } from '../lib/glyphs.mjs';
import { gloss, lacquer, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, iconPicture } from '../lib/panels.mjs';
import { circle, join, picture, place, radial, rect } from '../lib/svg.mjs';
import { cash, coin } from '../lib/tokens.mjs';
import { button, plate, well } from '../lib/widgets.mjs';
import { blue, brass, gold, green, grey, mix, purple, rampOf, red, rosewood, velvet } from '../palette.mjs';

const folder = 'Store';
const [rowWidth, rowHeight] = [1660, 184];
const buttonSize = [210, 84];

/** The left edge and width of the hollow behind each stat's label and ten bars. */
const statHollows = [
  [246, 360],
  [612, 350],
  [974, 336],
];

const row = (ramp, trim, lining) =>
  join(
    plate(0, 4, rowWidth, rowHeight - 8, { ramp, trim, radius: 28 }),
    place(
      [0.075 * rowWidth, rowHeight / 2],
      circle(0, 0, 75, outlined(metal(trim), 2)),
      circle(0, 0, 70, outlined(radial([lining.light, lining.deep]), 2)),
    ),
    statHollows.map(([x, width]) => well(x, 0.67 * rowHeight - 26, width, 52, { ramp, radius: 14 })),
  );

const bar = (name, ramp) =>
  picture(
    folder,
    name,
    18,
    32,
    rect(1, 1, 16, 30, 4, outlined(lacquer(ramp), 2, ramp.deep)),
    rect(4, 4, 10, 11, 2, gloss()),
  );

const plum = rampOf(mix(purple.dark, purple.deep, 0.5));

export default [
  picture(folder, 'standard_row.png', rowWidth, rowHeight, row(rosewood, brass, velvet)),
  picture(folder, 'premium_row.png', rowWidth, rowHeight, row(plum, gold, purple)),
  bar('bar_green.png', green),
  bar('bar_yellow.png', gold),
  bar('bar_red.png', red),
  iconPicture(folder, 'coin_buy_strore.png', 52, coin()),
  iconPicture(folder, 'cash_buy_store.png', 70, cash()),
  buttonPicture(folder, 'btn_buy_striker1.png', ...buttonSize, { ramp: green }),
  buttonPicture(folder, 'btn_purchased.png', ...buttonSize, { ramp: blue }),
  buttonPicture(folder, 'btn_buy_store_disable.png', ...buttonSize, { ramp: grey }),
  picture(
    folder,
    'btn_unavail.png',
    ...buttonSize,
    button(0, 0, ...buttonSize, { ramp: grey }),
    place([172, 38, 0.42], padlock(grey.deep)),
  ),
];
