// The popups that sell cash, coins, items and spins.

import { band, buttonPicture, niche, raised, recess } from '../lib/panels.mjs';
import { bullseye, powderTin, prizeWheel } from '../lib/props.mjs';
import { picture, place } from '../lib/svg.mjs';
import { coins, notes, packShapes } from '../lib/treasure.mjs';
import { plate, well } from '../lib/widgets.mjs';
import { blue, green, purple, teak, teal } from '../palette.mjs';

const folder = 'Store';

// Two rows of these, enlarged for a 20:9 screen, just clear each other.
const moneyTile = (name, ramp) =>
  picture(
    folder,
    name,
    520,
    264,
    niche(0, 0, 520, 264, { ramp, focus: [156, 156], radius: 26, rim: 4 }, band(0, 520, 50)),
  );

/** Drawn low, to clear the tile's title. */
const packs = (prefix, money) =>
  packShapes.map((shape, index) =>
    picture(folder, `${prefix}${index + 1}.png`, 240, 250, place([120, 149, 1.92], shape(money))),
  );

const item = (icon, counter, drawing) => [
  picture(folder, icon, 320, 320, raised(place([160, 158, 2.85], drawing))),
  picture(
    folder,
    counter,
    320,
    130,
    plate(40, 22, 280, 82, { ramp: teak, radius: 41 }),
    well(56, 36, 248, 54, { radius: 27 }),
    place([66, 65, 1.24], drawing),
  ),
];

export default [
  picture(folder, 'store_bg_streched.png', 1760, 750, recess(1760, 750)),
  moneyTile('cash_button_bg.png', teal),
  moneyTile('coins_bg_store.png', blue),
  packs('ch', notes),
  packs('co', coins),
  buttonPicture(folder, 'btn_buy_store.png', 210, 84, { ramp: green }),
  picture(folder, 'spin_bg.png', 1760, 810, recess(1760, 810)),
  picture(folder, 'spin_container.png', 700, 380, niche(0, 0, 700, 380, { ramp: purple, focus: [210, 190] })),
  buttonPicture(folder, 'btn_spin.png', 250, 100, { ramp: green }),
  item('icon_bullseye.png', 'bullseye_count.png', bullseye()),
  item('icon_powder.png', 'powder_count.png', powderTin()),
  item('icon_spin.png', 'spin_count.png', prizeWheel()),
];
