// Whole-screen pictures. They are centred, not stretched, so they are as wide as the widest screen and keep what
// matters within the middle 1440.

import { glints, lattice, mandala, mirrored, sunburst } from '../lib/decor.mjs';
import { logo } from '../lib/logo.mjs';
import { halo, metal, outlined, wood } from '../lib/materials.mjs';
import { bulb, lying, rack, showBoard, showStriker } from '../lib/props.mjs';
import {
  circle,
  fade,
  join,
  linear,
  path,
  picture,
  place,
  polyline,
  radial,
  rect,
  seededRandom,
  shadow,
  stroke,
  times,
} from '../lib/svg.mjs';
import { piece } from '../lib/tokens.mjs';
import { black, blue, brass, ebony, gold, ivory, orange, red, rosewood, velvet } from '../palette.mjs';

const width = 2560;
const height = 1080;
const middle = width / 2;
const fill = (paint) => rect(0, 0, width, height, 0, paint);

const wall = () =>
  join(
    fill(radial([velvet.light, velvet.base, velvet.dark, velvet.deep], { cy: 0.3, r: 0.8 })),
    lattice(0, 0, width, height, { pitch: 120, opacity: 0.04 }),
  );

const vignette = () =>
  fill(
    radial(
      [
        [0.45, black, 0],
        [1, black, 0.55],
      ],
      { r: 0.68 },
    ),
  );

/** Specks of dust in the lamplight. */
function motes(count) {
  const random = seededRandom(count);
  return times(count, () =>
    circle(random(0, width), random(0, height * 0.8), random(5, 26), halo(gold.light, random(0.1, 0.4))),
  );
}

/** Strings of lamps along the top, which leave the middle to the logo. */
function festoons() {
  const swag = (from, span, sag) => {
    const at = (share) => [from + span * share, -6 + 4 * sag * share * (1 - share)];
    const lamps = times(7, (index) => at((index + 1) / 8));
    return [
      path(polyline(times(25, (step) => at(step / 24))), stroke(velvet.deep, 3)),
      lamps.map(([x, y]) => [circle(x, y + 10, 70, halo(orange.light, 0.22)), bulb(x, y + 9, 7)]),
    ];
  };
  return mirrored(middle, swag(middle + 330, 480, 34), swag(middle + 810, 480, 34));
}

/** The wooden counter along the bottom, on which the main menu's small buttons sit. */
const counter = (top) =>
  join(
    rect(
      0,
      top - 60,
      width,
      60,
      0,
      linear([
        [0, black, 0],
        [1, black, 0.45],
      ]),
    ),
    wood(0, top, width, height - top, { ramp: rosewood, seed: 3 }),
    rect(
      0,
      top,
      width,
      height - top,
      0,
      radial(
        [
          [0, orange.light, 0.22],
          [1, orange.light, 0],
        ],
        { cy: 0, r: 0.6 },
      ),
    ),
    rect(
      0,
      top + 10,
      width,
      26,
      0,
      linear([
        [0, black, 0.4],
        [1, black, 0],
      ]),
    ),
    rect(-10, top, width + 20, 11, 0, outlined(metal(brass), 3)),
  );

const laidBoard = (x, y, size, degrees) =>
  shadow(
    { dx: -6, dy: 18, blur: 20, opacity: 0.6 },
    place([x, y, size / 100, degrees], showBoard(), rack(5), lying([-8, 31.7, 0.075], showStriker())),
  );

const parlour = join(
  wall(),
  fade(0.12, place([middle, 170, 11], mandala(gold.light, 0.3))),
  sunburst(middle, 150, 900, { opacity: 0.13, rays: 22 }),
  motes(50),
  counter(905),
  vignette(),
  festoons(),
);

const loosePieces = [
  [-640, 250, 1.1, ivory],
  [-480, 900, 1.3, ebony],
  [560, 170, 0.9, ebony],
  [640, 830, 1.5, red],
  [-420, 120, 0.6, red],
  [420, 960, 0.8, ivory],
  [-900, 140, 0.8, ebony],
  [930, 930, 1, ivory],
];

const splash = join(
  wall(),
  fade(0.16, place([middle, 520, 10.2], mandala(gold.light, 0.3))),
  sunburst(middle, 520, 1000, { opacity: 0.25, rays: 22 }),
  motes(70),
  laidBoard(middle - 1080, 900, 760, 20),
  laidBoard(middle + 1120, 200, 760, -24),
  loosePieces.map(([x, y, scale, ramp]) => lying([middle + x, y, scale], piece(ramp))),
  vignette(),
  place([middle, 530, 1.75], logo()),
  glints([middle - 520, 400, 34], [middle + 530, 520, 26], [middle - 110, 395, 18]),
);

/** Two sides in the colours of a contest, each with a spotlight for its player's card. */
const contest = join(
  wall(),
  [
    [-1, blue],
    [1, red],
  ].map(([side, ramp]) => [
    fill(
      linear(
        [
          [0, ramp.deep, 1],
          [0.25, ramp.dark, 0.85],
          [0.52, ramp.deep, 0],
        ],
        { x1: side > 0 ? 1 : 0, x2: side > 0 ? 0 : 1, y2: 0 },
      ),
    ),
    sunburst(middle + side * 600, 600, 720, { colour: ramp.light, opacity: 0.24 }),
  ]),
  lattice(0, 0, width, height, { pitch: 120, opacity: 0.025 }),
  fade(0.14, place([middle, 540, 6.2], mandala(gold.light, 0.4))),
  motes(40),
  vignette(),
  festoons(),
);

export default [
  picture('MainMenu', 'mainmenu_bg.png', width, height, parlour),
  picture('Splash', 'splash.png', width, height, splash),
  picture('PlayerSelection', 'playerSelectionBG.png', width, height, contest),
  picture('MainMenu', 'BlurScreen.png', 64, 36, rect(0, 0, 64, 36, 0, black)),
];
