// Motifs that the boards, the strikers and the rooms share.

import { black, white } from '../palette.mjs';
import { dome, outlined } from './materials.mjs';
import { around, circle, join, path, place, polar, polygon, radial, times } from './svg.mjs';

/** Path data of a pointed leaf that stands on the y axis, between two distances from the origin. */
export function petal(from, to, halfWidth) {
  const belly = -(from + (to - from) * 0.45);
  return `M0 ${-from}Q${2 * halfWidth} ${belly} 0 ${-to}Q${-2 * halfWidth} ${belly} 0 ${-from}Z`;
}

/** A ring of `count` petals. */
export const rosette = (count, from, to, halfWidth, style, degrees = 0) =>
  place(
    [0, 0, 1, degrees],
    around(count, () => path(petal(from, to, halfWidth), style)),
  );

/** A ring of `count` beads. */
export const beads = (count, distance, radius, style) => around(count, () => circle(0, -distance, radius, style));

/** Path data of a regular polygon around the origin. */
export const regular = (sides, radius, degrees = 0) =>
  polygon(times(sides, (index) => polar(radius, degrees + (360 * index) / sides)));

/** Path data of a waxing moon around the origin, its horns to the right. */
export const crescent = (radius) =>
  `M${radius * 0.5} ${-radius * 0.866}A${radius} ${radius} 0 1 0 ${radius * 0.5} ${radius * 0.866}` +
  `A${radius * 0.88} ${radius * 0.88} 0 0 1 ${radius * 0.5} ${-radius * 0.866}Z`;

/** A cut stone seen from above, each facet as bright as it is turned to the light. */
export function gem(radius, ramp, sides = 8) {
  const step = 360 / sides;
  const table = radius * 0.56;
  const facet = (points, degrees, lift) => {
    const lit = Math.cos(((degrees + 30) * Math.PI) / 180) * 0.5 + lift;
    return path(polygon(points), { fill: lit > 0 ? white : ramp.deep, opacity: Math.abs(lit) });
  };
  return join(
    path(regular(sides, radius, step / 2), outlined(ramp.base, radius * 0.07, ramp.deep)),
    times(sides, (index) => {
      const at = index * step;
      return [
        facet([polar(radius, at - step / 2), polar(radius, at + step / 2), polar(table, at)], at, -0.12),
        facet([polar(table, at), polar(radius, at + step / 2), polar(table, at + step)], at + step / 2, 0.2),
      ];
    }),
    path(regular(sides, table), outlined(dome(ramp), radius * 0.035, ramp.light)),
  );
}

/** Sets a round piece (drawn in a box of 100) in a picture `side` wide: its body fills side / 1.1, its shadow the rest. */
export function onTable(side, drawing) {
  const radius = side / 2.2;
  const shade = radial([
    [0.82, black, 0.6],
    [1, black, 0],
  ]);
  return place(
    [side / 2, side / 2],
    circle(radius * 0.02, radius * 0.04, radius * 1.06, shade),
    place([0, 0, radius / 49], drawing),
  );
}
