// Decoration for cloths, backdrops and tiles.

import { brass, gold, white } from '../palette.mjs';
import { halo } from './materials.mjs';
import { petal } from './ornament.mjs';
import {
  around,
  circle,
  define,
  fade,
  group,
  join,
  path,
  place,
  polar,
  polygon,
  radial,
  rect,
  stroke,
} from './svg.mjs';
import { sparkle, starPath } from './tokens.mjs';

/** A mandala in line work, like the inlay at the centre of a board, in a box of 100. */
export function mandala(colour = brass.base, weight = 0.6) {
  const line = stroke(colour, weight);
  return join(
    [6, 20, 21.5, 40, 41.5].map((radius) => circle(0, 0, radius, line)),
    around(8, () => [path(petal(6, 20, 4.5), line), path(petal(9, 16, 1.6), colour)]),
    around(16, () => [
      path(petal(21.5, 40, 5), line),
      path(petal(25, 35, 1.8), colour),
      circle(...polar(37.5, 11.25), 0.9, colour),
    ]),
    around(32, () => [path('M-4-41.3Q-4-46 0-49Q4-46 4-41.3', line), circle(0, -44.5, 0.8, colour)]),
  );
}

/** A woven lattice of eight-pointed stars over the given area. */
export function lattice(x, y, width, height, { colour = white, opacity = 0.05, pitch = 96 } = {}) {
  const line = stroke(colour, 2);
  const motif = place(
    [pitch / 2, pitch / 2, pitch / 100],
    path(starPath(50, 38.3, 8), line),
    around(4, () => path(petal(4, 25, 6), colour)),
    around(4, () => circle(50, 50, 6, colour)),
  );
  const weave = define(
    'pattern',
    { patternUnits: 'userSpaceOnUse', x: x + width / 2, y, width: pitch, height: pitch },
    motif,
  );
  return rect(x, y, width, height, 0, { fill: weave, opacity });
}

/** Rays of light that fade towards `radius`. */
export function sunburst(x, y, radius, { colour = gold.light, opacity = 0.35, rays = 16 } = {}) {
  const paint = radial(
    [
      [0, colour, 1],
      [1, colour, 0],
    ],
    { gradientUnits: 'userSpaceOnUse', cx: 0, cy: 0, r: radius },
  );
  const ray = path(polygon([[0, 0], polar(radius, -90 / rays), polar(radius, 90 / rays)]), paint);
  return place(
    [x, y],
    fade(
      opacity,
      around(rays, () => ray),
    ),
    circle(0, 0, radius * 0.75, halo(colour, opacity * 1.4)),
  );
}

/** Glints from a list of [x, y, radius]. */
export const glints = (...list) =>
  join(list.map(([x, y, radius]) => [circle(x, y, radius, halo(gold.light, 0.6)), sparkle(x, y, radius)]));

/** A brass scroll that ends a line, pointing right from the origin, 100 long. */
export const flourish = (colour = brass.base) =>
  join(
    place([0, 0, 1, 90], path(petal(0, 46, 8), colour), circle(0, -56, 4, colour), path(petal(66, 100, 2.5), colour)),
    [48, 132].map((degrees) => place([0, 0, 1, degrees], path(petal(4, 32, 5), colour))),
  );

/** A drawing and its mirror image about the vertical line through x. */
export const mirrored = (x, ...children) =>
  join(children, group({ transform: `translate(${2 * x} 0) scale(-1 1)` }, children));
