// The two boards, and what lies and is marked on them. Sizes here set the physics: a body is as wide as its
// picture / 1.1, and the cushions, pockets and baselines are drawn where the match has them.

import { bevel, halo, metal, outlined, stud, wood } from '../lib/materials.mjs';
import { onTable, petal, rosette } from '../lib/ornament.mjs';
import {
  around,
  circle,
  clip,
  fade,
  group,
  join,
  linear,
  path,
  picture,
  place,
  polar,
  polygon,
  radial,
  rect,
  stroke,
  times,
} from '../lib/svg.mjs';
import { text } from '../lib/text.mjs';
import { piece, sparkle, starPath } from '../lib/tokens.mjs';
import {
  black,
  brass,
  ebony,
  gold,
  ink,
  ivory,
  maple,
  mix,
  rampOf,
  red,
  rosewood,
  teak,
  teal,
  white,
} from '../palette.mjs';

const size = 1080;
const half = size / 2;
const cornerRadius = 30;

// Distances from the centre of the board.
const cushion = half - 40.3;
const pocket = half - 0.072 * size;
const baseline = half - 0.2 * size;
const baselineEnd = half - 0.25 * size;

const pocketRadius = 38;
const baseCircleRadius = 22;
const centreRadius = 138;

/** The arguments of `rect` for a square about the centre. */
const square = (reach, radius = 0) => [-reach, -reach, 2 * reach, 2 * reach, radius];

/** Turns a drawing made for the top of the board so that it points at the top right pocket. */
const onDiagonal = (...children) => place([0, 0, 1, 45], children);

// Both beds are of middling tone, so that white and black pieces and the pale aim line all stand out.
const honey = rampOf(mix(maple.dark, teak.light, 0.45));
const satinwood = rampOf(mix(teak.light, maple.deep, 0.55));

const plainBed = () => wood(-half, -half, size, size, { ramp: honey, seed: 11 });

/** Sixteen wedges of veneer, their grain running out from the centre. */
function sunburstBed() {
  const wedge = path(polygon([[0, 0], polar(800, -11.4), polar(800, 11.4)]));
  return around(16, (index) =>
    clip(
      wedge,
      wood(-170, -780, 340, 780, { ramp: satinwood, vertical: true, seed: 3 + (index % 2) }),
      index % 2 === 1 && rect(-170, -780, 340, 780, 0, { fill: maple.light, opacity: 0.1 }),
    ),
  );
}

function baselines({ line, accent }) {
  // Left open, so that it is never taken for a piece.
  const baseCircle = (x) =>
    place([x, -baseline], circle(0, 0, baseCircleRadius, stroke(line, 3)), rosette(8, 3, 19, 3.4, accent.dark));
  const rule = (offset, width) => path(`M${-baselineEnd} ${offset - baseline}H${baselineEnd}`, stroke(line, width));
  return around(4, () => [
    rect(-baselineEnd, -baseline - baseCircleRadius, 2 * baselineEnd, 2 * baseCircleRadius, 0, {
      fill: line,
      opacity: 0.09,
    }),
    rule(1 - baseCircleRadius, 5),
    rule(baseCircleRadius, 2.5),
    place([0, -baseline], path(starPath(8, 3, 4), { fill: line, opacity: 0.6 })),
    [-baselineEnd, baselineEnd].map(baseCircle),
  ]);
}

function arrows({ line, accent }) {
  const head = (x, y, scale, degrees) => place([x, y, scale, degrees], path('M0-16L8 8L0 3L-8 8Z', line));
  const [curlX, curlY] = polar(52, 42);
  return around(4, () =>
    onDiagonal(
      path('M0-570V-222', stroke(line, 2.5)),
      head(0, -572, 1.25, 0),
      place(
        [0, -274],
        path(`M${-curlX} ${curlY}A52 52 0 1 0 ${curlX} ${curlY}`, stroke(line, 2.5)),
        [-1, 1].map((side) => head(side * curlX, curlY, 0.75, side * -52)),
        rosette(4, 3, 22, 6, { fill: accent.dark, opacity: 0.85 }, 45),
        circle(0, 0, 4, line),
      ),
    ),
  );
}

const centreCircle = ({ line, accent, trim }) =>
  join(
    circle(0, 0, centreRadius, { fill: trim.light, opacity: 0.16 }),
    circle(0, 0, centreRadius + 8, stroke(line, 18)),
    around(32, (index) => [
      place([0, -centreRadius - 8], path(starPath(7, 3.6, 4), index % 2 ? accent.base : trim.base)),
      path(petal(centreRadius + 22, centreRadius + (index % 4 ? 31 : 46), index % 4 ? 3 : 6), {
        fill: line,
        opacity: 0.8,
      }),
    ]),
    circle(0, 0, centreRadius - 7, stroke(line, 1.5)),
  );

/** A band of inlay inside the cushions, with a scroll of leaves in the middle of each side. */
function border({ line, trim }, reach) {
  const leaves = (side) =>
    times(4, (index) =>
      [-1, 1].map((lean) =>
        place([side * (16 + index * 20), 0, 1 - index * 0.14, side * (90 + lean * 32)], path(petal(0, 24, 6), line)),
      ),
    );
  return around(4, () =>
    place(
      [0, -reach],
      fade(
        0.55,
        [-1, 1].map((side) => [
          path(`M${side * 104} 0H${side * 392}`, stroke(line, 1.5)),
          circle(side * 396, 0, 3.5, line),
          leaves(side),
        ]),
      ),
      path(starPath(13, 5, 4), outlined(trim.base, 1.5, line)),
    ),
  );
}

function pocketHole({ trim }) {
  const net = times(9, (index) => path(`M${index * 11 - 44}-44v88M-44 ${index * 11 - 44}h88`, stroke(ivory.deep, 1.2)));
  return join(
    circle(0, 0, pocketRadius + 4, outlined(metal(trim), 1.5)),
    circle(0, 0, pocketRadius, ebony.deep),
    clip(circle(0, 0, pocketRadius), fade(0.6, onDiagonal(net))),
    circle(
      0,
      0,
      pocketRadius,
      radial(
        [
          [0.25, black, 0.1],
          [0.9, black, 0.95],
        ],
        { cy: 0.56 },
      ),
    ),
  );
}

/** One mitred side of the frame, with its stringing and its sights. */
function rail({ timber, trim }, index) {
  const width = half - cushion;
  const middle = -half + width / 2;
  return clip(
    path(
      polygon([
        [-half - 1, -half],
        [half + 1, -half],
        [cushion + 1, -cushion],
        [-cushion - 1, -cushion],
      ]),
    ),
    wood(-half, -half, size, width, { ramp: timber, seed: 20 + index }),
    rect(
      -half,
      -half,
      size,
      width,
      0,
      linear([
        [0, black, 0.4],
        [0.16, timber.light, 0],
        [0.24, maple.light, 0.22],
        [0.36, timber.light, 0],
        [1, black, 0.4],
      ]),
    ),
    times(6, (step) => {
      const x = (step - 2.5) * 150;
      return [
        step < 5 && path(`M${x + 20} ${middle}h110`, stroke(trim.base, 1.5, { opacity: 0.7 })),
        place([x, middle], path('M-12 0L0-6L12 0L0 6Z', outlined(ivory.base, 1, trim.dark))),
      ];
    }),
  );
}

/** The brass that caps the top left corner. */
const cornerCap = ({ trim }) =>
  place(
    [-half, -half],
    path(
      'M0 0H112Q112 12 126 19Q112 26 112 37H52Q37 37 37 52V112Q26 112 19 126Q12 112 0 112Z',
      outlined(metal(trim), 2, trim.deep),
    ),
    path('M40 19H84M19 40V84', stroke(trim.deep, 2, { opacity: 0.55 })),
    [
      [22, 22, 7],
      [99, 19, 4.5],
      [19, 99, 4.5],
    ].map(([x, y, radius]) => stud(x, y, radius, trim)),
  );

const makersPlate = ({ trim }) =>
  place(
    [0, (half + cushion) / 2],
    rect(-92, -12, 184, 24, 12, outlined(metal(trim), 1.5)),
    text('BRIMSTALL', 0, 0, 18, { fill: trim.deep, outline: null, spacing: 4 }),
  );

/** The lamp above the table, and the shade that the frame casts on the bed. */
const lighting = () =>
  clip(
    rect(...square(cushion)),
    rect(
      ...square(cushion),
      radial(
        [
          [0, maple.light, 0.22],
          [0.5, teak.base, 0],
          [1, teak.dark, 0.5],
        ],
        { cx: 0.46, cy: 0.42, r: 0.78 },
      ),
    ),
    place(
      [2, 4],
      times(10, (step) => rect(...square(cushion + 2), stroke(ink, 6 + step * 4.5, { strokeOpacity: 0.055 }))),
    ),
  );

function board(name, bed, finish) {
  const holes = [-pocket, pocket].map((x) => [-pocket, pocket].map((y) => place([x, y], pocketHole(finish))));
  const top = clip(
    rect(...square(half, cornerRadius)),
    bed,
    group({ opacity: 0.9 }, baselines(finish), arrows(finish), centreCircle(finish), border(finish, 432)),
    lighting(),
    holes,
    around(4, (index) => rail(finish, index)),
    rect(...square(cushion + 2), stroke(metal(finish.trim), 4)),
    rect(...square(cushion), stroke(ink, 1.2)),
    around(4, () => cornerCap(finish)),
    makersPlate(finish),
    bevel(...square(half - 2, cornerRadius - 2)),
    rect(...square(half - 1, cornerRadius - 1), stroke(ink, 2.5)),
  );
  return picture('GamePlay', name, size, size, place([half, half], top));
}

/** A square picture of something drawn around the origin. */
const centred = (name, side, ...children) =>
  picture('GamePlay', name, side, side, place([side / 2, side / 2], children));

/** The lamp's glint on the shoulder of a piece, and the light that the bed throws back on its far side. */
const polish = () =>
  join(
    path('M-39-13A41 41 0 0 1-6-40.5', stroke(white, 5, { opacity: 0.75 })),
    path('M41 10A42 42 0 0 1 4 42', stroke(maple.dark, 3, { opacity: 0.45 })),
    circle(-3, -4, 3, { fill: white, opacity: 0.7 }),
  );

const disc = (type, ramp) => picture('GamePlay', `disk_${type}.png`, 51, 51, onTable(51, join(piece(ramp), polish())));

/** Where a piece will be when it meets something. White, for the aim tints it. */
const contactRing = (name, side) =>
  centred(
    name,
    side,
    circle(0, 0, side / 2 - 2.5, { ...stroke(white, 3.5), fill: white, fillOpacity: 0.14 }),
    circle(0, 0, 3, white),
  );

export default [
  board('board1.png', plainBed(), { timber: rosewood, trim: brass, line: ink, accent: red }),
  board('board2.png', sunburstBed(), { timber: ebony, trim: gold, line: ebony.dark, accent: teal }),
  disc(1, red),
  disc(2, ebony),
  disc(3, ivory),
  contactRing('cornerStriker.png', 70),
  contactRing('cornerDisk.png', 50),
  // Never shown: it gives the pocket's body its size.
  centred('right_top.png', 60, circle(0, 0, 30, black)),
  centred(
    'shnningPocket.png',
    130,
    circle(
      0,
      0,
      65,
      radial([
        [0.3, gold.base, 0.15],
        [0.62, gold.light, 0.95],
        [1, gold.base, 0],
      ]),
    ),
    circle(0, 0, pocketRadius + 2, stroke(white, 4)),
    circle(0, 0, 30, halo(gold.light, 0.6)),
    around(8, (index) => sparkle(0, -52, index % 2 ? 6 : 11)),
  ),
];
