// The rooms' emblems, each drawn around the origin in a box of 100.

import {
  blue,
  brass,
  cream,
  gold,
  green,
  ink,
  ivory,
  navy,
  orange,
  pink,
  red,
  silver,
  teak,
  teal,
  white,
} from '../../palette.mjs';
import { dome, halo, lacquer, metal, outlined } from '../materials.mjs';
import { crescent, gem, petal } from '../ornament.mjs';
import { circle, ellipse, join, linear, path, place, rect, stroke, times } from '../svg.mjs';
import { starPath } from '../tokens.mjs';

const edged = (fill) => outlined(fill, 2.5);

/** A bent rod, outlined like a filled shape. */
const rod = (d, width, colour) => join(path(d, stroke(ink, width + 5)), path(d, stroke(colour, width)));

export const teacup = () =>
  join(
    [-16, 0, 16].map((x) => rod(`M${x - 2} ${x ? -21 : -24}c-9-8 8-12 1-22`, 3.5, cream)),
    ellipse(0, 35, 44, 10, edged(lacquer(ivory))),
    ellipse(0, 34, 24, 5, ivory.deep),
    rod('M27 0C49-6 48 22 20 23', 5, ivory.base),
    path('M-34-8C-34 18-24 35-2 35C20 35 30 18 30-8Z', edged(dome(ivory))),
    path('M-31.5 5Q-2 16 27.5 5L24.5 15Q-2 26-28.5 15Z', red.base),
    [-20, -8, 4, 16].map((x) => circle(x, 15.5 - Math.abs(x + 2) * 0.13, 2, gold.light)),
    ellipse(-2, -8, 32, 8, edged(white)),
    ellipse(-2, -7.2, 26.5, 5, teak.base),
  );

export const anchor = () =>
  join(
    rod('M0-28V38M-19-17H19M-33 13Q-28 38 0 39Q28 38 33 13', 8, silver.base),
    [-1, 1].map((side) => place([side * 34, 11, 1, side * 16], path('M0-14L11 8L0 4L-11 8Z', edged(lacquer(silver))))),
    path('M-1.5-10V30M-17-18.5H17', stroke(white, 2)),
    rod('M0-45a8 8 0 1 0 0.01 0', 4.5, brass.base),
    [-22, 22].map((x) => circle(x, -17, 5.5, edged(dome(brass)))),
    [-4, 6, 16].map((y) => rod(`M-8 ${y + 5}L8 ${y}`, 3.5, brass.base)),
  );

export function lotus() {
  const leaf = (degrees, length, paint) =>
    place(
      [0, 29, 1, degrees],
      path(petal(0, length, 15), edged(paint)),
      path(`M0-12V${16 - length}`, stroke(pink.dark, 1.2, { opacity: 0.5 })),
    );
  const pale = linear([white, pink.light, pink.base]);
  return join(
    ellipse(0, 33, 42, 10, edged(lacquer(green))),
    [
      [78, 49, lacquer(pink)],
      [52, 58, lacquer(pink)],
      [26, 66, pale],
    ].map(([degrees, ...rest]) => [leaf(-degrees, ...rest), leaf(degrees, ...rest)]),
    leaf(0, 73, pale),
    circle(0, 29, 5.5, edged(dome(gold))),
  );
}

export const lantern = () =>
  join(
    rod('M0-48a5 5 0 1 0 0.01 0', 2.5, brass.base),
    path('M-20-17L-29 4L-17 29H17L29 4L20-17Z', edged(lacquer(red))),
    path('M-9-17L-14 4L-8 29H8L14 4L9-17Z', edged(lacquer(orange))),
    circle(0, 8, 26, halo(gold.light, 0.9)),
    path('M0-6C9 6 8 19 0 19C-8 19-9 6 0-6Z', white),
    path('M-29 4H-14M14 4H29', stroke(ink, 2)),
    path('M-22-19C-22-33-6-30 0-41C6-30 22-33 22-19Z', edged(metal(brass))),
    [-10, 0, 10].map((x) => circle(x, x ? -25 : -28, 1.8, ink)),
    rect(-25, -20, 50, 6, 3, edged(metal(brass))),
    path('M-15 33Q-4 38 0 48Q4 38 15 33Z', edged(metal(brass))),
    rect(-21, 27, 42, 6.5, 3, edged(metal(brass))),
  );

export const featherEye = () =>
  join(
    path('M0-46C34-22 38 30 0 40C-38 30-34-22 0-46Z', outlined(lacquer(green), 3, teal.deep)),
    path('M0-29C23-12 26 24 0 31C-26 24-23-12 0-29Z', lacquer(orange)),
    ellipse(0, 8, 14.5, 17, teal.light),
    path('M0 2C8-8 17 12 0 21C-17 12-8-8 0 2Z', navy.deep),
  );

export const peacock = () =>
  join(
    path('M0 30L-45 24A48 50 0 1 1 45 24Z', edged(lacquer(teal))),
    [0, 8, 1, 7, 2, 6, 3, 5, 4].map((index) =>
      place([0, 6, 1, (index - 4) * 26], path('M0 0V-26', stroke(gold.light, 1)), place([0, -35, 0.3], featherEye())),
    ),
    path('M-3-16C8-19 9-6 6 4C5 11 17 16 16 29C15 47-17 47-16 28C-15 15-3 9-4-4L-8-6Z', edged(dome(blue))),
    path('M-6-12L-16-6L-5-5Z', outlined(gold.base, 1.8)),
    circle(0, -10, 2.6, white),
    circle(-0.5, -10, 1.3, ink),
    [
      [-5, 26],
      [5, 26],
      [0, 33],
    ].map(([x, y]) => path(`M${x - 4} ${y}q4 6 8 0`, stroke(teal.light, 1.6))),
  );

export const moon = () =>
  join(
    place(
      [0, 0, 1, -24],
      path(crescent(44), edged(dome(silver))),
      [
        [-33, -4, 4.5],
        [-24, 20, 3.2],
        [-23, -24, 2.5],
      ].map((crater) => circle(...crater, { fill: silver.dark, opacity: 0.6 })),
    ),
    path('M2 40a10 10 0 0 1 1-20a14 14 0 0 1 26-3a11.5 11.5 0 1 1 5 23Z', edged(lacquer(ivory))),
    [
      [10, -12, 14],
      [32, -26, 9],
      [34, -2, 7],
    ].map(([x, y, radius]) => place([x, y], path(starPath(radius, radius * 0.4, 4), outlined(lacquer(gold), 2)))),
  );

export const crown = () =>
  join(
    path('M-33 14C-44-30 44-30 33 14Z', edged(dome(red))),
    path('M-34 24L-44-18L-27 2L-22-28L-9-3L0-35L9-3L22-28L27 2L44-18L34 24Z', edged(lacquer(gold))),
    [
      [-44, -20],
      [-22, -30],
      [0, -38],
      [22, -30],
      [44, -20],
    ].map(([x, y]) => circle(x, y, x ? 4.5 : 6, edged(dome(ivory)))),
    path('M-37 22Q0 14 37 22L35 36Q0 29-35 36Z', edged(metal(gold))),
    place([0, 6], gem(8, red, 6)),
    times(5, (index) =>
      place([(index - 2) * 13.5, 25.5 + (index - 2) ** 2 * 0.5], gem(3.8, index % 2 ? green : blue, 4)),
    ),
  );
