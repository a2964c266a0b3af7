// What the board stands on in each room, seen from above, with a few things left lying about.

import {
  black,
  blue,
  brass,
  cream,
  ebony,
  gold,
  green,
  ivory,
  maple,
  mix,
  orange,
  pink,
  rampOf,
  red,
  silver,
  teak,
  teal,
  white,
} from '../../palette.mjs';
import { dome, halo, lacquer, metal, outlined, stud, wood } from '../materials.mjs';
import { beads, crescent, gem, petal, regular, rosette } from '../ornament.mjs';
import {
  around,
  circle,
  define,
  ellipse,
  fade,
  join,
  linear,
  path,
  place,
  polar,
  polyline,
  radial,
  rect,
  seededRandom,
  shadow,
  stroke,
  times,
} from '../svg.mjs';
import { coin, sparkle, starPath } from '../tokens.mjs';
import { featherEye } from './emblems.mjs';

export const floorWidth = 2560;
export const floorHeight = 1080;

const cover = (style) => rect(0, 0, floorWidth, floorHeight, 0, style);

/** Covers the floor with a tile drawn around the origin, one tile in the middle. */
const tiled = (width, height, ...tile) =>
  cover(
    define(
      'pattern',
      { x: (floorWidth - width) / 2, y: (floorHeight - height) / 2, width, height, patternUnits: 'userSpaceOnUse' },
      place([width / 2, height / 2], tile),
    ),
  );

const atCorners = (width, height, drawing) =>
  [-1, 1].map((x) => [-1, 1].map((y) => place([(x * width) / 2, (y * height) / 2], drawing)));

/** The places that no button or panel covers at 16:9 or 20:9: [x, y, scale, degrees]. */
const spots = [
  [2035, 300, 1, 20],
  [2030, 790, 0.85, 140],
  [600, 990, 0.9, 250],
  [565, 245, 0.7, 70],
  [150, 660, 1.15, 310],
  [2290, 640, 1, 200],
];

/** Lays the things on the spots, one after the other. */
const strew = (...things) =>
  spots.map((spot, index) =>
    shadow({ dx: 5, dy: 9, blur: 7, opacity: 0.55 }, place(spot, things[index % things.length])),
  );

function scatter(count, seed, draw) {
  const random = seededRandom(seed);
  return times(count, (index) =>
    place([random(0, floorWidth), random(0, floorHeight), random(0.6, 1.2), random(0, 360)], draw(index)),
  );
}

function planks(ramp, breadth) {
  const random = seededRandom(breadth);
  return times(Math.ceil(floorHeight / breadth), (row) => {
    const y = row * breadth;
    const joints = [random(150, 680), random(1950, 2400)];
    return [
      wood(0, y, floorWidth, breadth, { ramp, seed: row + 1 }),
      rect(0, y, floorWidth, breadth, 0, { fill: black, opacity: random(0, 0.2) }),
      path(`M0 ${y + 4}H${floorWidth}`, stroke(ramp.light, 2, { opacity: 0.5 })),
      path(
        `M0 ${y}H${floorWidth}${joints.map((x) => `M${Math.round(x)} ${y}v${breadth}`).join('')}`,
        stroke(mix(ramp.deep, black, 0.5), 5),
      ),
      joints.map((x) => [-18, 18].map((dx) => [0.25, 0.75].map((down) => stud(x + dx, y + breadth * down, 4, ebony)))),
    ];
  });
}

export function teaTable() {
  const cup = join(
    circle(0, 0, 80, outlined(dome(ivory), 2, ivory.deep)),
    circle(0, 0, 70, stroke(red.dark, 5)),
    beads(20, 70, 1.8, gold.light),
    circle(0, 0, 62, halo(black, 1.5)),
    rect(42, -9, 42, 18, 9, outlined(lacquer(ivory), 2, ivory.deep)),
    circle(0, 0, 49, outlined(white, 2, ivory.deep)),
    circle(
      0,
      0,
      41,
      radial([
        [0.7, teak.light],
        [0.92, teak.base],
        [1, maple.light],
      ]),
    ),
    path('M-28-8A29 29 0 0 1-4-29', stroke(white, 4, { opacity: 0.5 })),
  );
  const biscuit = join(
    rect(-42, -28, 84, 56, 8, outlined(lacquer(maple), 3, maple.deep)),
    times(12, (index) => circle((index % 4) * 18 - 27, Math.floor(index / 4) * 15 - 15, 2.2, maple.deep)),
  );
  const anise = join(rosette(8, 0, 28, 6, outlined(lacquer(teak), 1.5, teak.deep)), beads(8, 15, 2.6, maple.base));
  const spices = join(
    [-8, 12].map((degrees) =>
      place(
        [0, degrees, 1, degrees],
        rect(-62, -8, 124, 16, 5, outlined(lacquer(teak), 2, teak.deep)),
        path('M-60 1H60', stroke(teak.deep, 2)),
      ),
    ),
    place([10, 52], anise),
  );
  return join(
    planks(rampOf('#7b4422'), 180),
    scatter(46, 4, () => path(petal(0, 26, 6), { ...outlined(green.dark, 1.5, green.deep), opacity: 0.8 })),
    strew(cup, [biscuit, place([14, 36, 1, 28], biscuit)], spices),
  );
}

export function quay() {
  const spiral = polyline(times(150, (step) => polar(8 + step * 0.46, step * 10)));
  const rope = join(
    path(spiral, stroke(teak.deep, 18)),
    path(spiral, stroke(maple.dark, 13)),
    path(spiral, stroke(maple.deep, 13, { strokeDasharray: '3 7', strokeLinecap: 'butt' })),
  );
  const starfish = join(
    path(starPath(52, 17), outlined(orange.dark, 14, orange.dark)),
    path(starPath(50, 13), outlined(dome(orange), 6, orange.base)),
    [14, 27, 40].map((distance) => beads(5, distance, 2.8, cream)),
  );
  const lifebuoy = join(
    circle(0, 0, 82, stroke(maple.dark, 4)),
    circle(0, 0, 56, stroke(ivory.base, 36)),
    circle(0, 0, 56, stroke(red.base, 36, { strokeDasharray: Math.PI * 14, strokeLinecap: 'butt' })),
    circle(
      0,
      0,
      74,
      radial([
        [0.5, black, 0],
        [0.52, black, 0.4],
        [0.74, white, 0.2],
        [1, black, 0.4],
      ]),
    ),
    around(4, () => path('M0-38V-83', stroke(maple.deep, 6))),
  );
  return join(planks(rampOf('#27628c'), 120), strew(rope, starfish, lifebuoy));
}

export function pond() {
  const water = rampOf('#136b5c');
  const pad = join(
    path('M0 0L-14-68A70 70 0 1 0 14-68Z', outlined(dome(rampOf('#3f9a3c')), 3, green.deep)),
    times(9, (index) =>
      path(polyline([[0, 0], polar(60, 36 + index * 36)]), stroke(green.deep, 1.5, { opacity: 0.5 })),
    ),
  );
  const bloom = join(
    place([8, 10, 1.2], pad),
    [
      [10, 72, 15, pink.base, 0],
      [8, 56, 13, pink.light, 20],
      [6, 38, 10, mix(pink.light, white, 0.6), 0],
    ].map(([count, reach, width, fill, degrees]) =>
      rosette(count, 0, reach, width, outlined(fill, 1.5, pink.dark), degrees),
    ),
    circle(0, 0, 13, dome(gold)),
    beads(7, 7, 1.8, gold.deep),
  );
  const carp = join(
    [-1, 1].map((side) => [
      place([side * 14, -26, 1, side * 125], path(petal(0, 36, 9), cream)),
      place([16, 56, 1, 160 + side * 26], path(petal(0, 46, 10), cream)),
    ]),
    path('M0-72C30-62 20 10 19 62C-8 34-34-58 0-72Z', dome(orange)),
    path('M-14-34Q2-48 17-28Q10-6-11-12ZM-2 14Q8 4 18 14L18 34Z', cream),
    [-9, 10].map((x) => circle(x, -57, 2.4, black)),
  );
  return join(
    cover(linear([water.base, water.dark])),
    scatter(30, 2, () => circle(0, 0, 190, halo(teal.base, 0.2))),
    scatter(26, 7, () =>
      [40, 70, 108].map((radius) => circle(0, 0, radius, stroke(teal.light, 2, { strokeOpacity: 6 / radius }))),
    ),
    fade(
      0.4,
      scatter(44, 12, () => pad),
    ),
    strew(bloom, carp, bloom, carp, bloom, pad),
  );
}

const oilLamp = () =>
  join(
    path('M0-62C14-40 50-28 50 8A50 50 0 0 1-50 8C-50-28-14-40 0-62Z', outlined(metal(brass), 3, brass.deep)),
    place(
      [0, 8],
      times(13, (index) => circle(...polar(43, 54 + index * 21), 2.5, brass.deep)),
    ),
    path(
      'M0-46C10-30 36-20 36 8A36 36 0 0 1-36 8C-36-20-10-30 0-46Z',
      outlined(radial([orange.base, teak.deep], { cy: 0.2, r: 0.8 }), 2, brass.deep),
    ),
    path('M0-42C-6-14 18-4 8 20', stroke(cream, 4)),
    circle(0, -56, 58, halo(orange.light)),
    path('M0-92C17-64 14-40 0-40C-14-40-17-64 0-92Z', outlined(white, 4, gold.base)),
  );

export function carpet() {
  const wool = { ground: '#7c1622', dark: '#2a1a3c', pale: '#d9a05a', rust: '#b8452a' };
  const medallion = join(
    path(starPath(104, 80, 8), outlined(wool.dark, 4, wool.pale)),
    beads(16, 70, 3.5, wool.pale),
    rosette(8, 14, 62, 11, outlined(wool.rust, 2.5, wool.pale)),
    path(regular(4, 20), outlined(teal.dark, 3, wool.pale)),
  );
  const sprig = join(
    path(regular(4, 74), outlined(wool.rust, 3, wool.dark)),
    path(regular(4, 58), stroke(wool.pale, 3, { strokeDasharray: '2 8' })),
    rosette(4, 4, 42, 10, wool.dark),
    circle(0, 0, 7, wool.pale),
  );
  return join(
    cover(wool.ground),
    fade(0.62, tiled(270, 270, medallion, atCorners(270, 270, sprig))),
    tiled(6, 6, path('M-3-3h6M-3-3v6', stroke(black, 2.4, { opacity: 0.3 }))),
    spots.map(([x, y]) => circle(x, y, 280, halo(orange.base, 0.55))),
    strew(oilLamp()),
  );
}

export function tiledCourt() {
  const glaze = { pale: rampOf('#13858a'), dark: rampOf('#17356e') };
  const eightPoints = (reach) => starPath(reach, reach * 0.765, 8);
  const tile = join(
    rect(-90, -90, 180, 180, 0, glaze.dark.dark),
    atCorners(180, 180, [rosette(4, 5, 46, 8, glaze.dark.light, 45), circle(0, 0, 5, brass.base)]),
    path(eightPoints(90), outlined(dome({ ...glaze.pale, light: glaze.pale.base }), 4, brass.dark)),
    path(eightPoints(66), outlined(glaze.pale.deep, 1.5, brass.base)),
    rosette(8, 8, 52, 8, glaze.pale.base),
    circle(0, 0, 8, brass.dark),
  );
  const barbs = (side) =>
    times(34, (step) =>
      path(
        `M0 ${120 - step * 5}q${side * 14}-8 ${side * Math.min(14 + step * 1.7, 54)}-48`,
        stroke(step % 2 ? green.dark : brass.base, 1.8),
      ),
    );
  const feather = join([-1, 1].map(barbs), path('M0-30V170', stroke(cream, 3)), place([0, -58, 1.15], featherEye()));
  return join(tiled(180, 180, tile), cover({ fill: glaze.dark.deep, opacity: 0.35 }), strew(feather));
}

export function observatory() {
  const stone = rampOf('#33246e');
  const line = stroke(silver.base, 2, { opacity: 0.45 });
  const chart = place(
    [floorWidth / 2, floorHeight / 2],
    circle(0, 0, 800, stroke(stone.deep, 110, { opacity: 0.55 })),
    [700, 745, 855, 872, 1090, 1104].map((radius) => circle(0, 0, radius, line)),
    around(180, (index) => path(`M0-745v${index % 5 ? 12 : 30}`, line)),
    around(36, (index) =>
      place([0, -800], fade(0.5, path(index % 2 ? crescent(24) : starPath(26, 8, 4), silver.base))),
    ),
    around(24, () => path('M0-872V-1090', line)),
  );
  const moonstone = join(
    path(starPath(70, 40, 8), outlined(metal(silver), 2, silver.deep)),
    circle(0, 0, 90, halo(blue.light, 0.6)),
    gem(38, rampOf('#8f8cf5'), 8),
    sparkle(-14, -16, 18),
  );
  const crystals = [
    [0, 0, 28, 6],
    [44, 30, 18, 5],
    [-20, 48, 14, 6],
  ].map(([x, y, radius, sides]) => place([x, y], gem(radius, rampOf('#a45ae6'), sides)));
  return join(
    cover(linear([stone.base, stone.dark])),
    scatter(22, 5, (index) => ellipse(0, 0, 380, 190, halo(index % 2 ? pink.dark : blue.base, 0.24))),
    chart,
    scatter(420, 9, (index) => (index % 10 ? circle(0, 0, 1.6, { fill: white, opacity: 0.6 }) : sparkle(0, 0, 9))),
    strew(moonstone, crystals, crystals),
  );
}

export function treasury() {
  const cloth = rampOf('#6e0c24');
  const tuft = join(
    path(
      regular(4, 90),
      radial(
        [
          [0, mix(cloth.base, red.base, 0.3)],
          [0.55, cloth.base],
          [1, cloth.deep],
        ],
        { cx: 0.45, cy: 0.38 },
      ),
    ),
    path(regular(4, 90), stroke(gold.dark, 2, { strokeDasharray: '7 5' })),
  );
  const buttons = [
    [0, -90],
    [0, 90],
    [-90, 0],
    [90, 0],
  ].map(([x, y]) => [circle(x, y, 26, halo(black, 0.9)), stud(x, y, 8, gold)]);
  function hoard(seed, stone) {
    const random = seededRandom(seed);
    return [
      times(20, () =>
        place([random(-40, 40) + random(-28, 28), random(-60, 60) + random(-50, 50), 0.44, random(0, 360)], coin()),
      ),
      place([24, 30], gem(26, stone, 8), sparkle(-10, -12, 16)),
    ];
  }
  return join(
    tiled(180, 180, atCorners(180, 180, tuft), tuft, buttons),
    spots.map(([x, y]) => circle(x, y, 230, halo(gold.base, 0.3))),
    strew(hoard(1, green), hoard(2, blue), hoard(3, red)),
  );
}
