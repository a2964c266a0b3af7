// The lucky wheel. The game lays the prizes' icons and amounts over the sectors.

import { glints, mandala, sunburst } from '../lib/decor.mjs';
import { halo, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, iconPicture } from '../lib/panels.mjs';
import { bulb, bullseye, jewel, marker, powderTin, sector, showStriker } from '../lib/props.mjs';
import {
  around,
  circle,
  group,
  join,
  path,
  picture,
  place,
  polar,
  radial,
  shadow,
  stroke,
  times,
} from '../lib/svg.mjs';
import { cash, coin } from '../lib/tokens.mjs';
import { frame, roundButton, well } from '../lib/widgets.mjs';
import { black, blue, ebony, gold, green, ink, navy, orange, pink, purple, red, teal } from '../palette.mjs';

const folder = 'SpinWheel';
const size = 740;
const faceRadius = 326;

/** By prize number, from 16 at the top on to 1 and clockwise. The mystery striker, number 4, has the black one. */
const sectorRamps = [
  purple,
  blue,
  red,
  green,
  ebony,
  pink,
  blue,
  red,
  teal,
  purple,
  orange,
  green,
  blue,
  pink,
  navy,
  red,
];
const sectorDegrees = 360 / sectorRamps.length;

const sectorPaint = (ramp) =>
  radial(
    [
      [0.2, ramp.deep],
      [0.5, ramp.dark],
      [0.85, ramp.base],
      [1, ramp.light],
    ],
    { gradientUnits: 'userSpaceOnUse', cx: 0, cy: 0, r: faceRadius + 16 },
  );

const wheel = place(
  [size / 2, size / 2],
  circle(0, 0, 367, outlined(metal(gold))),
  circle(0, 0, 346, stroke(ink, 27)),
  circle(0, 0, 346, stroke(red.deep, 23)),
  around(sectorRamps.length, (index) => path(sector(faceRadius, sectorDegrees), sectorPaint(sectorRamps[index]))),
  circle(
    0,
    0,
    faceRadius,
    radial([
      [0.92, black, 0],
      [1, black, 0.4],
    ]),
  ),
  place(
    [0, 0, 1, sectorDegrees / 2],
    around(sectorRamps.length, () =>
      [stroke(gold.deep, 5.5), stroke(gold.light, 2.5)].map((line) => path(`M0 0V${-faceRadius}`, line)),
    ),
  ),
  circle(0, 0, faceRadius, stroke(ink, 3)),
  times(32, (index) => bulb(...polar(346, (360 * index) / 32), index % 2 ? 8 : 5)),
  circle(
    0,
    0,
    116,
    radial([
      [0.7, black, 0.6],
      [1, black, 0],
    ]),
  ),
  circle(0, 0, 94, outlined(metal(gold))),
  circle(0, 0, 80, outlined(radial([red.base, red.deep]), 3)),
  place([0, 0, 1.56], mandala(gold.base, 0.9)),
  jewel(0, 0, 20, gold),
);

// The game centres this picture 54 above the wheel's hub; it is this tall so that the marker reaches the rim.
const pointer = picture(
  folder,
  'pointer_spin.png',
  100,
  700,
  shadow({ dy: 4, blur: 3 }, place([50, 96, 0.86], marker())),
);

const stage = join(
  group({ transform: 'translate(930 470) scale(1.9 1)' }, sunburst(0, 0, 470, { opacity: 0.6, rays: 20 })),
  circle(
    930,
    482,
    430,
    radial([
      [0.7, black, 0.5],
      [1, black, 0],
    ]),
  ),
  glints([470, 300, 20], [1400, 260, 16], [1440, 700, 22], [500, 660, 14], [1560, 180, 12], [260, 190, 12]),
);

const prizeIcon = (name, drawing) => iconPicture(folder, `icon_${name}_spin.png`, 66, drawing);

export default [
  picture(folder, 'spin_wheel_spin.png', size, size, wheel),
  pointer,
  picture(folder, 'spin_bg_spin.png', 1860, 940, stage),
  iconPicture(
    folder,
    'glowImage.png',
    980,
    circle(
      0,
      0,
      50,
      radial([
        [0.72, gold.light, 1],
        [0.82, gold.base, 0.55],
        [1, orange.base, 0],
      ]),
    ),
  ),
  picture(
    folder,
    'btn_spin_spin.png',
    280,
    280,
    circle(140, 140, 140, halo(gold.light)),
    roundButton(140, 140, 122, { ramp: red }),
    times(16, (index) => place([140, 140], bulb(...polar(112, 22.5 * index), 4))),
  ),
  picture(
    folder,
    'spin_count_spin.png',
    300,
    310,
    frame(0, 0, 300, 310, { border: 20, radius: 40, cloth: purple }),
    well(70, 166, 160, 72, { ramp: purple }),
  ),
  buttonPicture(folder, 'btn_getspin.png', 320, 96, { ramp: orange }),
  prizeIcon('coin', place([0, 0, 0.88], coin())),
  prizeIcon('cash', cash()),
  prizeIcon('bullseye', bullseye()),
  prizeIcon('powder', powderTin()),
  prizeIcon('masterstriker', showStriker({ rim: gold, enamel: purple, jewels: teal })),
];
