// The things a player collects. Each is drawn around the origin in a box of 100, for `place`.

import { black, gold, green, ink, ivory, white } from '../palette.mjs';
import { dome, gloss, lacquer, metal, outlined } from './materials.mjs';
import { around, circle, clip, ellipse, join, path, place, polar, polygon, rect, stroke, times } from './svg.mjs';

/** Path data of a star around the origin, one point straight up. */
export const starPath = (outer, inner, points = 5) =>
  polygon(times(2 * points, (index) => polar(index % 2 ? inner : outer, (180 * index) / points)));

/** A four-pointed glint. */
export const sparkle = (x, y, radius, colour = white) =>
  place([x, y, radius / 50], path('M0-50Q5-5 50 0Q5 5 0 50Q-5 5-50 0Q-5-5 0-50Z', colour));

export function star(ramp = gold) {
  const shape = starPath(46, 25);
  const facet = (side, style) => path(polygon([[0, 0], polar(46, 0), polar(25, 36 * side)]), style);
  return place(
    [0, 3],
    path(shape, outlined(ink, 9)),
    path(shape, outlined(lacquer(ramp), 2.5, ramp.light)),
    around(5, () => [facet(-1, { fill: white, opacity: 0.22 }), facet(1, { fill: ramp.deep, opacity: 0.22 })]),
  );
}

export const coin = (ramp = gold) =>
  join(
    circle(0, 0, 47, outlined(ramp.dark, 5)),
    circle(0, -2, 42.5, metal(ramp)),
    circle(0, -2, 32, outlined(dome(ramp), 3, ramp.dark)),
    place([0, 2], path(starPath(23, 11.5), outlined(ramp.deep, 3, ramp.deep))),
    place([0, -1], path(starPath(23, 11.5), outlined(lacquer(ramp), 2.5, ramp.light))),
    path('M-35-16A38 38 0 0 1-8-39', stroke(white, 4, { opacity: 0.85 })),
  );

/** One note of cash, lying flat. */
export const note = (ramp = green) =>
  join(
    rect(-48, -26, 96, 52, 5, outlined(lacquer(ramp), 4, ramp.deep)),
    path(
      'M-33-18H33A8 8 0 0 0 41-10V10A8 8 0 0 0 33 18H-33A8 8 0 0 0-41 10V-10A8 8 0 0 0-33-18Z',
      outlined(ramp.dark, 2, ramp.light),
    ),
    circle(0, 0, 15, ramp.light),
    path(starPath(12, 5.5), ramp.dark),
    [-28, 28].map((x) => circle(x, 0, 4, ramp.light)),
  );

/** The sign for cash: a fan of notes. */
export const cash = () => join(place([0, 10, 0.92, 6], note()), place([0, -4, 0.92, -16], note()));

/** A turned carrom piece, seen from above. */
export const piece = (ramp = ivory) =>
  join(
    circle(0, 0, 47, outlined(dome(ramp), 4)),
    [
      [35, 5],
      [21, 3.5],
    ].map(([radius, width]) => [
      circle(0, 1.5, radius, stroke(ramp.light, width, { opacity: 0.7 })),
      circle(0, 0, radius, stroke(ramp.deep, width, { opacity: 0.7 })),
    ]),
    circle(0, 0, 10, outlined(dome(ramp), 1.5, ramp.deep)),
    clip(
      circle(0, 0, 45),
      ellipse(-10, -30, 38, 24, gloss(0.45)),
      circle(-4, -6, 54, stroke(black, 12, { opacity: 0.2 })),
    ),
  );
