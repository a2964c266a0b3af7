// What things are made of. The light comes from above, a little to the left.

import { black, brass, ink, outlineWidth, teak, white } from '../palette.mjs';
import {
  circle,
  clip,
  group,
  join,
  linear,
  path,
  polyline,
  radial,
  rect,
  seededRandom,
  stroke,
  times,
} from './svg.mjs';

/** Paint: a lacquered surface, lit from above. */
export const lacquer = (ramp) =>
  linear([
    [0, ramp.light],
    [0.4, ramp.base],
    [1, ramp.dark],
  ]);

/** Paint: polished metal, with its bands of reflection. */
export const metal = (ramp = brass) =>
  linear(
    [
      [0, ramp.light],
      [0.3, ramp.base],
      [0.55, ramp.dark],
      [0.75, ramp.base],
      [1, ramp.dark],
    ],
    { x2: 0.35 },
  );

/** Paint: a ball or a domed cap. */
export const dome = (ramp) =>
  radial(
    [
      [0, ramp.light],
      [0.5, ramp.base],
      [1, ramp.dark],
    ],
    { cx: 0.38, cy: 0.3, r: 0.8 },
  );

/** Paint: a reflection that fades downwards. */
export const gloss = (opacity = 0.5) =>
  linear([
    [0, white, opacity],
    [1, white, opacity * 0.1],
  ]);

/** Paint: light that fades outwards. */
export const halo = (colour, opacity = 1) =>
  radial([
    [0, colour, opacity],
    [0.45, colour, opacity * 0.4],
    [1, colour, 0],
  ]);

/** Style: `fill` inside the common dark line. */
export const outlined = (fill, strokeWidth = outlineWidth, colour = ink) => ({
  fill,
  stroke: colour,
  strokeWidth,
  strokeLinejoin: 'round',
});

/** Lines of grain along x that drift together, as the rings of one plank do. */
function grain(length, breadth, ramp, seed) {
  const random = seededRandom(seed);
  const waves = times(3, (index) => ({
    height: random(4, 9) / (index + 1),
    along: random(0.003, 0.007) * (index + 1),
    across: random(0.008, 0.03),
    phase: random(0, 6),
  }));
  const drift = (x, y) => waves.reduce((sum, w) => sum + w.height * Math.sin(x * w.along + y * w.across + w.phase), y);
  const steps = Math.ceil(length / 30);
  return times(Math.ceil((breadth + 30) / 2.5), (index) => {
    const y = index * 2.5 - 15 + random(-2, 2);
    const isBand = random() < 0.15;
    const points = times(steps + 1, (step) => [(step * length) / steps, drift((step * length) / steps, y)]);
    const style = stroke(random() < 0.62 ? ramp.deep : ramp.light, isBand ? random(5, 14) : random(0.6, 1.8), {
      strokeOpacity: isBand ? random(0.04, 0.1) : random(0.06, 0.26),
      strokeDasharray: isBand
        ? undefined
        : times(4, (part) => Math.round(part % 2 ? random(10, 90) : random(80, 500))).join(' '),
      strokeDashoffset: random(0, 400),
    });
    return path(polyline(points), style);
  });
}

/** A plank with rounded corners. Clip it for any other shape. */
export function wood(x, y, width, height, { ramp = teak, radius = 0, vertical = false, seed = 1 } = {}) {
  const [length, breadth] = vertical ? [height, width] : [width, height];
  const transform = vertical ? `translate(${x + width} ${y}) rotate(90)` : `translate(${x} ${y})`;
  return clip(
    rect(x, y, width, height, radius),
    rect(x, y, width, height, 0, ramp.base),
    rect(
      x,
      y,
      width,
      height,
      0,
      linear(
        [
          [0, ramp.light, 0.55],
          [0.45, ramp.base, 0],
          [1, ramp.dark, 0.7],
        ],
        { x2: 0.2 },
      ),
    ),
    group({ transform }, grain(length, breadth, ramp, seed)),
  );
}

/** The lit and shaded edges that raise a rounded rectangle, or with `sunken` sink it. */
export function bevel(x, y, width, height, radius, { depth = 3, sunken = false } = {}) {
  const edges = [
    [white, 0.5],
    [black, 0.45],
  ];
  const [top, bottom] = sunken ? edges.reverse() : edges;
  const paint = linear([
    [0, ...top],
    [0.5, top[0], 0.05],
    [0.5, bottom[0], 0.05],
    [1, ...bottom],
  ]);
  return rect(
    x + depth / 2,
    y + depth / 2,
    width - depth,
    height - depth,
    Math.max(radius - depth / 2, 0),
    stroke(paint, depth),
  );
}

/** A round-headed nail. */
export const stud = (x, y, radius, ramp = brass) =>
  join(
    circle(x, y + radius * 0.25, radius * 1.15, { fill: black, opacity: 0.35 }),
    circle(x, y, radius, outlined(dome(ramp), radius * 0.18, ramp.deep)),
    circle(x - radius * 0.3, y - radius * 0.35, radius * 0.25, { fill: white, opacity: 0.8 }),
  );
