// What stands around the board during a match.

import { bevel, dome, halo, lacquer, metal, outlined, stud, wood } from '../lib/materials.mjs';
import { rosette } from '../lib/ornament.mjs';
import { bullseye, powderTin, target } from '../lib/props.mjs';
import {
  around,
  circle,
  clip,
  greyed,
  join,
  linear,
  path,
  picture,
  place,
  rect,
  shadow,
  stroke,
  times,
} from '../lib/svg.mjs';
import { text } from '../lib/text.mjs';
import { piece, sparkle } from '../lib/tokens.mjs';
import { button, plate, well } from '../lib/widgets.mjs';
import {
  black,
  blue,
  brass,
  cream,
  ebony,
  gold,
  green,
  grey,
  ink,
  ivory,
  navy,
  orange,
  purple,
  red,
  rosewood,
  silver,
  teal,
  velvet,
  white,
} from '../palette.mjs';

const hud = (name, width, height, ...children) => picture('GamePlay', name, width, height, children);

// The power bar. Its frame is drawn both under and over the colours, and the dark overlay reaches from the bottom of
// the frame to the middle of the handle.

const power = { width: 100, height: 616, slotWidth: 40, slotHeight: 540, handleWidth: 84, handleHeight: 76 };

function powerFrame() {
  const body = [18, 2, 64, power.height - 4, 18];
  const slot = [32, power.handleHeight / 2, 36, power.slotHeight, 4];
  const allButSlot = path(
    `M0 0H${power.width}V${power.height}H0Z M${slot[0]} ${slot[1]}h${slot[2]}v${slot[3]}h${-slot[2]}Z`,
    { clipRule: 'evenodd' },
  );
  return join(
    clip(
      allButSlot,
      wood(...body.slice(0, 4), { ramp: rosewood, radius: body[4], vertical: true }),
      bevel(...body),
      rect(...body, stroke(ink, 4)),
      rect(22, 6, 56, power.height - 12, 14, stroke(brass.base, 4)),
    ),
    rect(...slot, stroke(ink, 7)),
    rect(...slot, stroke(brass.base, 4)),
    stud(power.width / 2, 19, 6),
    stud(power.width / 2, power.height - 19, 6),
  );
}

const powerColours = () =>
  join(
    rect(0, 0, power.slotWidth, power.slotHeight, 0, linear([green.base, gold.base, orange.base, red.base])),
    times(18, (step) => path(`M0 ${step * 30 + 6}l20 13l20-13`, stroke(ink, 3, { opacity: 0.35 }))),
    rect(7, 0, 6, power.slotHeight, 3, { fill: white, opacity: 0.35 }),
  );

const powerHandle = () =>
  button(2, 2, power.handleWidth - 4, power.handleHeight - 4, {
    ramp: orange,
    icon: [-26, 6].map((y) => [
      path(`M-34 ${y}L0 ${y + 24}L34 ${y}`, stroke(orange.deep, 26)),
      path(`M-34 ${y}L0 ${y + 24}L34 ${y}`, stroke(white, 14)),
    ]),
    iconSize: 46,
  });

// The two items.

/** The match prints the count at (0.8168, 0.1622) of the button, in black. The tutorial shows none. */
function itemButtons(name, label, ramp, icon) {
  const side = 140;
  const key = (face, drawing) =>
    join(
      button(4, 2, 126, 126, { ramp: face, radius: 28 }),
      place([65, 78, 0.72], drawing),
      text(label, 67, 30, 21, { outline: face.deep, maxWidth: 100 }),
    );
  const badge = (paint) => rect(side * 0.8168 - 24, side * (1 - 0.1622) - 16, 48, 34, 17, outlined(paint, 3));
  return [
    hud(`${name}.png`, side, side, key(ramp, icon), badge(lacquer(ivory))),
    hud(`${name}_dis.png`, side, side, key(grey, greyed(icon)), badge(grey.light)),
    hud(`${name}_tut.png`, side, side, key(ramp, icon)),
  ];
}

const sights = () =>
  place(
    [150, 150],
    circle(0, 0, 150, halo(gold.light, 0.8)),
    place([0, 0, 2.1], target()),
    circle(0, 0, 116, stroke(ink, 14)),
    around(4, () => path('M0-140V-84', stroke(ink, 18))),
    circle(0, 0, 116, stroke(gold.base, 8)),
    around(4, () => path('M0-140V-84', stroke(gold.base, 11))),
    sparkle(-82, -82, 26),
  );

// The corner buttons leave the top of their picture empty: the menu's entries are centred on its top right corner.

const cornerButton = (name, ramp, icon, iconSize) =>
  hud(name, 130, 150, button(15, 43, 100, 96, { ramp, icon, iconSize }));

const menuIcon = () => [-30, 0, 30].map((y) => rect(-42, y - 10, 84, 20, 10, outlined(cream, 5, blue.deep)));

const strikerIcon = () =>
  join(
    piece(silver),
    circle(0, 0, 30, dome(navy)),
    rosette(8, 2, 27, 5, white),
    circle(0, 0, 7, outlined(dome(gold), 2)),
  );

/** A name plate that runs off the left edge of the screen when `x` is negative, else off the right. */
const namePlate = (name, x) => hud(name, 260, 72, plate(x, 2, 290, 68, { radius: 30 }), well(14, 17, 232, 38));

function pictureFrame() {
  const box = [7, 7, 102, 102, 10];
  return join(
    rect(...box, stroke(ink, 14)),
    rect(...box, stroke(metal(brass), 8)),
    rect(4.5, 4.5, 107, 107, 12, stroke(brass.light, 1.2, { opacity: 0.7 })),
  );
}

const arrow = 'M8 27H64V8L114 40L64 72V53H8Z';

export default [
  hud('PowerBar.png', power.width, power.height, powerFrame()),
  hud('Inner_Bar.png', power.slotWidth, power.slotHeight, powerColours()),
  hud(
    'power_black_overlay.png',
    power.slotWidth,
    power.slotHeight + power.handleHeight / 2,
    rect(0, 3, power.slotWidth, power.height, 0, { fill: ebony.deep, opacity: 0.62 }),
  ),
  hud('power_button.png', power.handleWidth, power.handleHeight, powerHandle()),
  itemButtons('btn_activateBullEye', 'BULLSEYE', teal, bullseye()),
  itemButtons('btn_activatepowder', 'POWDER', purple, powderTin()),
  hud('bulleye_activate.png', 300, 300, sights()),
  cornerButton('menu_button.png', blue, menuIcon(), 52),
  cornerButton('Striker_button.png', green, strikerIcon(), 66),
  hud('menu_subbuttin.png', 240, 84, button(2, 2, 236, 80, { ramp: blue })),
  namePlate('profilebg_left.png', -30),
  namePlate('profilebg.png', 0),
  hud('img_mask.png', 100, 100, rect(0, 0, 100, 100, 0, velvet.dark)),
  hud('profile_bg.png', 116, 116, pictureFrame()),
  // Whole, for it stands clear of the screen's edge in every shape.
  hud(
    'left_counter_panel.png',
    150,
    240,
    plate(0, 0, 150, 240),
    well(16, 22, 118, 92, { radius: 14 }),
    well(16, 122, 118, 102, { radius: 14 }),
  ),
  hud(
    'arrow_tut.png',
    120,
    80,
    shadow({ dy: 2, blur: 2, colour: black }, path(arrow, outlined(lacquer(green), 5))),
    path('M14 33H70V19L96 36', stroke(white, 3, { opacity: 0.7 })),
  ),
];
