// The seven rooms: the floor under the board, the card in the chooser, the inlay on the board and the title.

import { dome, halo, lacquer, metal, outlined } from '../lib/materials.mjs';
import { beads, gem, rosette } from '../lib/ornament.mjs';
import { anchor, crown, lantern, lotus, moon, peacock, teacup } from '../lib/rooms/emblems.mjs';
import {
  carpet,
  floorHeight,
  floorWidth,
  observatory,
  pond,
  quay,
  teaTable,
  tiledCourt,
  treasury,
} from '../lib/rooms/floors.mjs';
import { bazaar, citadel, courtyard, garden, harbour, palaceByNight, teaStall } from '../lib/rooms/views.mjs';
import {
  around,
  circle,
  clip,
  define,
  element,
  group,
  join,
  linear,
  path,
  picture,
  place,
  radial,
  rect,
  shadow,
  stroke,
  times,
} from '../lib/svg.mjs';
import { creamLetters, goldLetters, text } from '../lib/text.mjs';
import { coin, sparkle, star, starPath } from '../lib/tokens.mjs';
import { frame, well } from '../lib/widgets.mjs';
import {
  black,
  blue,
  brass,
  bronze,
  ebony,
  gold,
  green,
  ink,
  orange,
  pink,
  purple,
  rampOf,
  red,
  rosewood,
  silver,
  teak,
  teal,
} from '../palette.mjs';

/** In the order of RoomsProperties.json. `sky` runs from the zenith to the horizon. */
const rooms = [
  {
    name: 'CHAI CORNER',
    ramp: orange,
    trim: bronze,
    timber: teak,
    emblem: teacup,
    floor: teaTable,
    view: teaStall,
    sky: [orange.base, gold.light],
  },
  {
    name: 'HARBOUR CLUB',
    ramp: blue,
    trim: bronze,
    timber: teak,
    emblem: anchor,
    floor: quay,
    view: harbour,
    sky: [blue.base, blue.light, gold.light],
  },
  {
    name: 'LOTUS GARDEN',
    ramp: green,
    trim: silver,
    timber: teak,
    emblem: lotus,
    floor: pond,
    view: garden,
    sky: [teal.base, teal.light, gold.light],
  },
  {
    name: 'LANTERN BAZAAR',
    ramp: red,
    trim: brass,
    timber: rosewood,
    emblem: lantern,
    floor: carpet,
    view: bazaar,
    sky: [purple.deep, pink.dark, orange.base],
  },
  {
    name: 'PEACOCK COURT',
    ramp: teal,
    trim: gold,
    timber: rosewood,
    emblem: peacock,
    floor: tiledCourt,
    view: courtyard,
    sky: [blue.dark, teal.base, gold.light],
  },
  {
    name: 'MOON PALACE',
    ramp: purple,
    trim: silver,
    timber: ebony,
    emblem: moon,
    floor: observatory,
    view: palaceByNight,
    sky: [ebony.deep, purple.deep, pink.light],
  },
  {
    name: 'ROYAL DURBAR',
    ramp: rampOf('#a3163a'),
    trim: gold,
    timber: ebony,
    emblem: crown,
    floor: treasury,
    view: citadel,
    sky: [orange.dark, gold.base, gold.light],
  },
];

/** From this room on back shots are barred, the trim is set with stones and the name is gilded. */
const firstGrandRoom = 4;

function backdrop({ floor }, id) {
  const boardLeft = (floorWidth - floorHeight) / 2;
  const boardShadow = linear(
    [
      [0, black, 0],
      [0.08, black, 0.2],
      [0.14, black, 0.7],
      [0.86, black, 0.7],
      [0.92, black, 0.2],
      [1, black, 0],
    ],
    { x2: 1, y2: 0 },
  );
  const vignette = radial(
    [
      [0.42, black, 0.12],
      [1, black, 0.62],
    ],
    { cy: 0.45, r: 0.72 },
  );
  return picture(
    'GamePlay',
    `roombg${id}.jpg`,
    floorWidth,
    floorHeight,
    floor(),
    rect(0, 0, floorWidth, floorHeight, 0, vignette),
    rect(boardLeft - 200, 0, floorHeight + 400, floorHeight, 0, boardShadow),
  );
}

/** The emblem in a ring of petals that grows with the stakes. Its radius is 100. */
const medallion = ({ ramp, trim, emblem }, id) =>
  join(
    rosette(12 + 4 * id, 60, 100 + 3 * id, 15 - id, outlined(metal(trim), 2.5)),
    circle(0, 0, 84, outlined(metal(trim))),
    circle(0, 0, 72, outlined(radial([ramp.dark, ramp.deep]), 3)),
    circle(0, 0, 70, halo(ramp.light, 0.7)),
    id < firstGrandRoom ? beads(24, 78, 2, trim.deep) : around(12, () => place([0, -78], gem(6, ramp, 4))),
    place([0, 0, 1.24], emblem()),
  );

/** The room's name on a ribbon 600 wide. */
function ribbon({ name, ramp, trim }, id) {
  const tail = (side) =>
    group(
      { transform: `scale(${side} 1)` },
      path('M230-20H298L276 17L298 54H230Z', outlined(ramp.dark)),
      path('M230 54L260 40H230Z', outlined(ramp.deep, 3)),
    );
  return join(
    [-1, 1].map(tail),
    rect(-260, -42, 520, 84, 10, outlined(lacquer(ramp))),
    [-34, 34].map((y) => path(`M-256 ${y}H256`, stroke(trim.light, 2.5, { opacity: 0.85 }))),
    text(name, 0, -2, 58, { fill: id < firstGrandRoom ? creamLetters : goldLetters, maxWidth: 470 }),
  );
}

/** One more stack of coins with every other room. */
function prize(id) {
  const chip = (x, y) => [
    rect(x - 21, y - 6, 42, 14, 7, outlined(gold.dark, 2)),
    rect(x - 21, y - 9, 42, 12, 6, outlined(lacquer(gold), 2)),
  ];
  const stacks = [
    [22, 3 + Math.floor(id / 2)],
    [-14, 2 + Math.ceil(id / 2)],
  ].map(([x, count]) => times(count, (level) => chip(x, 24 - level * 8)));
  return join(stacks, place([-28, 10, 0.48], coin()), id >= firstGrandRoom && sparkle(36, -24, 12));
}

// The chooser prints the prize at (0.41, 0.45) of the card, the fee at (0.517, 0.25) and the back-shot rule at (0.517, 0.2).
function card(room, id) {
  const [width, height, horizon] = [640, 800, 312];
  const { ramp, trim, timber } = room;
  const scene = join(
    rect(0, 0, width, horizon, 0, linear(room.sky)),
    clip(rect(0, 0, width, horizon, 0), place([width / 2, horizon, 0.94], room.view(ramp))),
  );
  const cloth = { base: ramp.dark, dark: ramp.deep };
  const hollow = rampOf(ramp.deep);
  const rank = times(rooms.length, (step) =>
    place(
      [width / 2 + (step - 3) * 50, 722, 0.4],
      step <= id ? star(gold) : path(starPath(46, 25), outlined(ramp.deep, 5, ramp.base)),
    ),
  );
  return picture(
    'RoomSelectionScene',
    `room${id}.png`,
    width,
    height,
    frame(10, 0, width - 20, height, { timber, cloth, content: scene, border: 28 }),
    shadow({ dy: 6, blur: 8 }, place([width / 2, 172, 1.1], medallion(room, id))),
    shadow({}, place([width / 2, 344, 1.05], ribbon(room, id))),
    well(84, 404, 472, 76, { ramp: hollow }),
    rect(84, 404, 472, 76, 20, stroke(trim.base, 3)),
    place([490, 438], prize(id)),
    place(
      [width / 2, 524],
      [-1, 1].map((side) => path(`M${side * 34} 0H${side * 210}`, stroke(trim.base, 2.5, { opacity: 0.7 }))),
      rosette(4, 2, 22, 6, outlined(dome(trim), 1.5)),
    ),
    well(110, 562, 440, id < firstGrandRoom ? 76 : 104, { ramp: hollow }),
    rank,
  );
}

/** Faded into the wood like marquetry, so that it is never taken for a piece. */
function inlay({ emblem }, id) {
  const sepia = '0.26 0.5 0.1 0 0.16  0.2 0.44 0.08 0 0.07  0.12 0.3 0.08 0 0.02  0 0 0 0.62 0';
  const filter = define(
    'filter',
    { 'color-interpolation-filters': 'sRGB' },
    element('feColorMatrix', { values: sepia }),
  );
  return picture(
    'GamePlay',
    `roomlogo${id}.png`,
    240,
    240,
    place([120, 120], group({ filter }, place([0, 0, 2], emblem())), beads(48, 116, 1.5, { fill: ink, opacity: 0.5 })),
  );
}

const title = (room, id) =>
  picture(
    'PlayerSelection',
    `roomname${id}.png`,
    640,
    260,
    shadow({}, place([320, 96, 0.8], medallion(room, id)), place([320, 194], ribbon(room, id))),
  );

export default rooms.map((room, id) => [backdrop, card, inlay, title].map((draw) => draw(room, id)));
