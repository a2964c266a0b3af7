// The objects that menus and the store are illustrated with, each around the origin in a box of 100.

import {
  black,
  blue,
  brass,
  bronze,
  cream,
  ebony,
  gold,
  green,
  ink,
  ivory,
  maple,
  mix,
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
import { mirrored } from './decor.mjs';
import { dome, gloss, halo, lacquer, metal, outlined, stud, wood } from './materials.mjs';
import { petal } from './ornament.mjs';
import {
  around,
  circle,
  clip,
  ellipse,
  join,
  linear,
  path,
  place,
  polar,
  radial,
  rect,
  stroke,
  times,
} from './svg.mjs';
import { piece, starPath } from './tokens.mjs';

/** Style: a prop's fill inside its line, which is thinner than a button's because props are drawn enlarged. */
export const inked = (fill) => outlined(fill, 1.8);

/** Paint: the side of an upright cylinder. */
export const barrelled = (ramp) =>
  linear(
    [
      [0, ramp.dark],
      [0.22, ramp.light],
      [0.5, ramp.base],
      [0.85, ramp.dark],
      [1, ramp.deep],
    ],
    { x2: 1, y2: 0 },
  );

/** The patch of shade on which a prop stands. */
export const groundShadow = (x, y, radius) =>
  ellipse(
    x,
    y,
    radius,
    radius * 0.2,
    radial([
      [0.4, black, 0.5],
      [1, black, 0],
    ]),
  );

/** A round thing lying at [x, y, scale, degrees], with its shadow. */
export const lying = (at, drawing) =>
  place(
    at.slice(0, 3),
    circle(
      4,
      9,
      58,
      radial([
        [0.7, black, 0.45],
        [1, black, 0],
      ]),
    ),
  ) + place(at, drawing);

export const jewel = (x, y, radius, ramp) =>
  join(
    circle(x, y, radius, outlined(dome(ramp), radius * 0.22, ramp.deep)),
    circle(x - radius * 0.3, y - radius * 0.35, radius * 0.26, white),
  );

/** A show striker: an enamelled flower in a rim, set with `jewels` if it has any. */
export const showStriker = ({ rim = ivory, enamel = blue, petals = gold, jewels } = {}) =>
  join(
    circle(0, 0, 48, outlined(rim === ivory ? dome(rim) : metal(rim), 3)),
    circle(0, 0, 35, outlined(dome(enamel), 2, enamel.deep)),
    around(8, () => place([0, 0, 1, 22.5], path(petal(12, 31, 4), enamel.light))),
    around(8, () => path(petal(6, 33, 6.5), outlined(lacquer(petals), 1, petals.deep))),
    jewels
      ? times(12, (index) => jewel(...polar(41, 30 * index), 3.6, jewels))
      : around(24, () => circle(0, -41, 1.5, enamel.dark)),
    jewel(0, 0, 9, jewels ?? red),
    clip(circle(0, 0, 46), ellipse(-12, -32, 42, 26, gloss(0.5))),
  );

export function crown() {
  const tips = [
    [-42, -14],
    [-22, -24],
    [0, -32],
    [22, -24],
    [42, -14],
  ];
  return join(
    path(
      'M-33 22L-42-14Q-30 4-26 0L-22-24Q-14 0-9-3L0-32L9-3Q14 0 22-24L26 0Q30 4 42-14L33 22Z',
      outlined(lacquer(gold), 4),
    ),
    tips.map(([x, y]) => circle(x, y, 5.5, outlined(dome(gold), 3))),
    path('M-35 18Q0 11 35 18L33 33Q0 27-33 33Z', outlined(metal(gold), 4)),
    jewel(0, 21, 5.5, red),
    [-20, 20].map((x) => jewel(x, 23, 3.6, teal)),
  );
}

export const trophy = () =>
  join(
    mirrored(
      0,
      [stroke(ink, 11), stroke(gold.base, 5)].map((line) => path('M-25-32H-40Q-42-6-18-1', line)),
    ),
    path('M-6 8H6Q5 22 15 28H-15Q-5 22-6 8Z', outlined(barrelled(gold), 3.5)),
    path('M-28-42H28Q30 8 0 13Q-30 8-28-42Z', outlined(barrelled(gold), 3.5)),
    rect(-31, -46, 62, 8, 4, outlined(lacquer(gold), 3.5)),
    rect(-24, 28, 48, 16, 3, outlined(lacquer(teak), 3.5)),
    rect(-11, 33, 22, 6, 1, gold.light),
    place([0, -17], path(starPath(13, 6), gold.deep)),
  );

export const stopwatch = () =>
  join(
    circle(0, -44, 7, stroke(ink, 6)),
    circle(0, -44, 7, stroke(gold.base, 2.8)),
    [-42, 0, 42].map((degrees) =>
      place(
        [0, 8, 1, degrees],
        rect(-3, -46, 6, 10, 0, inked(gold.dark)),
        rect(-6.5, -50, 13, 6, 2, inked(lacquer(degrees ? red : gold))),
      ),
    ),
    place(
      [0, 8],
      circle(0, 0, 40, inked(metal(gold))),
      circle(0, 0, 32.5, inked(dome(ivory))),
      path(`M0 0V-31A31 31 0 0 1 ${polar(31, 125).join(' ')}Z`, { fill: red.light, opacity: 0.65 }),
      around(12, (hour) => path(hour % 3 ? 'M0-29V-26' : 'M0-29V-23', stroke(ink, hour % 3 ? 1.2 : 2.4))),
      place([0, 0, 1, 125], path('M-3 6L0-27L3 6Z', outlined(red.base, 1))),
      stud(0, 0, 4, gold),
      clip(circle(0, 0, 32), ellipse(-10, -24, 30, 18, gloss(0.55))),
    ),
  );

/** Path data of the sector of `degrees` that is centred on straight up. */
export const sector = (radius, degrees) =>
  `M0 0L${polar(radius, -degrees / 2).join(' ')}A${radius} ${radius} 0 0 1 ${polar(radius, degrees / 2).join(' ')}Z`;

export const bulb = (x, y, radius) =>
  join(
    circle(x, y, radius * 2.6, halo(gold.light, 0.8)),
    circle(x, y, radius, outlined(radial([white, gold.light, gold.base]), radius * 0.2, gold.deep)),
  );

/** The wheel's marker, with its tip at the origin. */
export const marker = () =>
  join(
    path('M0 0L-28-48A32 32 0 1 1 28-48Z', outlined(metal(gold), 5)),
    path('M0-16L-20-52A23 23 0 1 1 20-52Z', outlined(dome(red), 2, red.deep)),
    jewel(0, -63, 10, gold),
  );

export function prizeWheel() {
  const lacquers = [red, orange, green, blue, purple];
  return join(
    circle(0, 0, 47, inked(metal(gold))),
    circle(0, 0, 42.3, stroke(red.deep, 5.5)),
    around(10, (index) => {
      const ramp = lacquers[index % lacquers.length];
      return [
        path(sector(38, 36), outlined(linear([ramp.light, ramp.base, ramp.dark]), 0.9, cream)),
        place([0, -28], path(starPath(5, 2.4), white)),
      ];
    }),
    circle(0, 0, 38.3, stroke(ink, 1.2)),
    times(20, (index) => bulb(...polar(42.3, 18 * index), 1.6)),
    circle(0, 0, 11, inked(metal(gold))),
    jewel(0, 0, 7, red),
    place([0, -32, 0.22], marker()),
  );
}

export const target = () =>
  join(
    circle(0, 0, 44, inked(metal(gold))),
    [39, 31, 23, 15, 7.5].map((radius, index) => circle(0, 0, radius, outlined(dome(index % 2 ? ivory : red), 0.9))),
    clip(circle(0, 0, 39), ellipse(-12, -28, 36, 22, gloss(0.4))),
  );

/** The target with a dart in its middle. */
export function bullseye() {
  const dart = join(
    path('M0 0V-22', stroke(ink, 4.4)),
    path('M0 0V-22', stroke(silver.light, 1.8)),
    mirrored(0, path('M0-38L11-48V-63L0-55Z', inked(lacquer(blue)))),
    rect(-1.8, -58, 3.6, 28, 1.8, inked(blue.dark)),
    rect(-4, -34, 8, 21, 4, inked(barrelled(gold))),
  );
  return place([-3, 3], target(), path('M0 0L36-13', stroke(black, 4, { opacity: 0.25 })), place([0, 0, 1, 45], dart));
}

export function powderTin() {
  const puffs = [
    [-30, 36, 11],
    [-16, 33, 13],
    [30, 37, 10],
    [17, 35, 12],
    [0, 38, 11],
    [-41, 41, 6],
    [41, 42, 5],
  ];
  const dust = [
    [30, -38, 2.4],
    [38, -30, 1.6],
    [39, -42, 1.4],
    [44, -20, 2],
    [36, -18, 1.2],
    [43, -7, 1.4],
    [37, 3, 1.8],
    [43, 14, 1.2],
  ];
  const tin = join(
    path('M-23-20V32A23 7 0 0 0 23 32V-20Z', inked(barrelled(teal))),
    path('M-23-6A23 7 0 0 0 23-6V20A23 7 0 0 1-23 20Z', outlined(barrelled(ivory), 1.2)),
    place(
      [0, 13.5],
      around(8, () => path(petal(2, 11, 2.6), pink.dark)),
      circle(0, 0, 2.6, gold.base),
    ),
    path('M-24-26Q-24-45 0-45Q24-45 24-26V-19A24 7 0 0 1-24-19Z', inked(barrelled(gold))),
    path('M-24-26A24 7 0 0 0 24-26', stroke(gold.deep, 1.2)),
    [
      [-12, -32],
      [0, -29],
      [12, -32],
      [-7, -38],
      [7, -38],
      [0, -34.5],
    ].map(([x, y]) => ellipse(x, y, 1.8, 1.3, ink)),
  );
  return join(
    place([-2, -1, 1, 12], tin),
    puffs.map((puff) => circle(...puff, outlined(ink, 3))),
    puffs.map((puff) => circle(...puff, linear([white, white, silver.base]))),
    dust.map((speck) => circle(...speck, white)),
  );
}

/** The nineteen pieces as they are set for the break, each `size` across. */
export function rack(size) {
  const at = (radius, degrees, ramp) => lying([...polar(radius * size, degrees), size / 96], piece(ramp));
  return join(
    times(6, (index) => [at(2, 60 * index, ivory), at(Math.sqrt(3), 60 * index + 30, ebony)]),
    times(6, (index) => at(1, 60 * index, index % 2 ? ivory : ebony)),
    at(0, 0, red),
  );
}

/** An empty carrom board, seen from above. */
export function showBoard() {
  const line = stroke(rosewood.deep, 3);
  const side = join(
    path('M-250 300H250M-250 334H250', line),
    [-250, 250].map((x) => [circle(x, 317, 17, outlined(maple.base, 3, rosewood.deep)), circle(x, 317, 11, red.base)]),
    path('M345 345L165 165M155 213A42 42 0 1 0 213 155', stroke(rosewood.deep, 2.5)),
    path('M155 155L182 168L168 182Z', rosewood.deep),
    circle(392, 392, 36, outlined(radial([black, ebony.dark]), 6, brass.dark)),
    path('M494 390V450Q494 494 450 494H390V446H446V390Z', outlined(metal(brass), 4)),
    [
      [470, 412],
      [412, 470],
      [466, 466],
    ].map(([x, y]) => stud(x, y, 8)),
  );
  return place(
    [0, 0, 0.1],
    wood(-500, -500, 1000, 1000, { ramp: rosewood, radius: 52, seed: 4 }),
    rect(-497, -497, 994, 994, 50, stroke(ink, 8)),
    rect(-486, -486, 972, 972, 42, stroke(rosewood.light, 5)),
    wood(-436, -436, 872, 872, { ramp: maple, radius: 22, seed: 9 }),
    circle(-80, -100, 480, halo(white, 0.3)),
    rect(-430, -430, 860, 860, 20, stroke(black, 14, { opacity: 0.18 })),
    rect(-438, -438, 876, 876, 22, stroke(ink, 6)),
    [128, 116].map((radius) => circle(0, 0, radius, line)),
    around(16, (index) => path(petal(24, index % 2 ? 88 : 112, 13), index % 2 ? rosewood.dark : red.dark)),
    around(4, () => side),
  );
}

/** A picture for a player who has none, filling the box. */
export function portrait() {
  const skin = inked(radial([bronze.light, mix(bronze.light, bronze.base, 0.7)], { cx: 0.4, cy: 0.35, r: 0.7 }));
  return join(
    rect(-50, -50, 100, 100, 0, radial([blue.light, blue.base, blue.dark], { cy: 0.4, r: 0.8 })),
    path('M-38 54Q-38 28-10 25H10Q38 28 38 54Z', inked(lacquer(red))),
    path('M-8 14V26L0 37L8 26V14Z', inked(bronze.base)),
    mirrored(0, path('M0 37L9 23L17 27L10 41Z', inked(ivory.base)), circle(22, -3, 5, skin)),
    path('M-22-14Q-22-34 0-34Q22-34 22-14V-3Q21 21 0 22Q-21 21-22-3Z', skin),
    path(
      'M-22-5Q-31-24-19-33Q-14-44 4-41Q17-43 21-32Q31-22 22-5Q21-16 14-22Q0-14-16-20Q-21-15-22-5Z',
      inked(lacquer(rosewood)),
    ),
    path('M-13-31Q-6-38 6-36', stroke(teak.light, 1.8, { opacity: 0.7 })),
    mirrored(
      0,
      ellipse(9, -3, 2.7, 3.6, ink),
      path('M5.5-10.5Q9.5-13 13.5-10', stroke(ink, 1.7)),
      circle(14.5, 6, 4.5, halo(red.base, 0.6)),
    ),
    [-10, 8].map((x) => circle(x, -4.3, 1, white)),
    path('M-2 4Q0 5.5 2 4', stroke(bronze.dark, 1.4)),
    path('M-8 9Q0 11 8 9Q6 16 0 16Q-6 16-8 9Z', outlined(white, 1.5)),
  );
}
