// Writes SVG as strings. Gradients, filters and clips are named after their content and remembered here,
// so a drawing uses them like plain colours and `picture` adds the definitions that it refers to.

import { createHash } from 'node:crypto';

const definitions = new Map();

const round = (value) => (typeof value === 'number' ? Number(value.toFixed(3)) : value);
const attributeName = (key) =>
  /^(stroke|fill|stop|flood|font|text|clip|paint|letter)[A-Z]/.test(key)
    ? key.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`)
    : key;

/** Joins nested lists of markup, leaving out what a condition has switched off. */
export const join = (...children) => children.flat(Infinity).filter(Boolean).join('');

/** One element. Attributes are written in camel case: `strokeWidth`, `clipPath`. */
export function element(tag, attributes, ...children) {
  const written = Object.entries(attributes)
    .filter(([, value]) => value !== undefined)
    .map(([key, value]) => ` ${attributeName(key)}="${round(value)}"`);
  return `<${tag}${written.join('')}>${join(children)}</${tag}>`;
}

/** Remembers a definition and gives the `url(#...)` that refers to it. */
export function define(tag, attributes, ...children) {
  const id = `d${createHash('sha1')
    .update(element(tag, attributes, children))
    .digest('hex')
    .slice(0, 10)}`;
  definitions.set(id, element(tag, { id, ...attributes }, children));
  return `url(#${id})`;
}

function collectDefinitions(markup, found = new Set()) {
  for (const [, id] of markup.matchAll(/url\(#(d[0-9a-f]{10})\)/g)) {
    if (!found.has(id)) collectDefinitions(definitions.get(id), found.add(id));
  }
  return found;
}

/** A picture for the build: `name` ends in ".png" or ".jpg", and `folder` lies below res/. */
export function picture(folder, name, width, height, ...children) {
  const body = join(children);
  const defs = element(
    'defs',
    {},
    [...collectDefinitions(body)].map((id) => definitions.get(id)),
  );
  const root = { xmlns: 'http://www.w3.org/2000/svg', width, height, viewBox: `0 0 ${width} ${height}` };
  return { folder, name, width, height, svg: element('svg', root, defs, body) };
}

// Shapes. A style is a fill, or an object of attributes.

const styled = (style) => (typeof style === 'string' ? { fill: style } : style);

export const rect = (x, y, width, height, rx, style) => element('rect', { x, y, width, height, rx, ...styled(style) });
export const circle = (cx, cy, r, style) => element('circle', { cx, cy, r, ...styled(style) });
export const ellipse = (cx, cy, rx, ry, style) => element('ellipse', { cx, cy, rx, ry, ...styled(style) });
export const path = (d, style) => element('path', { d, ...styled(style) });
export const group = (attributes, ...children) => element('g', attributes, children);

/** The style of an unfilled line with round ends. */
export const stroke = (colour, strokeWidth, more) => ({
  fill: 'none',
  stroke: colour,
  strokeWidth,
  strokeLinecap: 'round',
  strokeLinejoin: 'round',
  ...more,
});

/** Path data through a list of [x, y]. */
export const polyline = (points) => `M${points.map((point) => point.map(round).join(' ')).join('L')}`;
export const polygon = (points) => `${polyline(points)}Z`;

/** The point at `radius` from the origin, `degrees` clockwise from straight up. */
export function polar(radius, degrees) {
  const angle = (degrees * Math.PI) / 180;
  return [radius * Math.sin(angle), -radius * Math.cos(angle)];
}

/** Moves a drawing made around the origin to [x, y], scaled and turned clockwise. */
export const place = ([x, y, scale = 1, degrees = 0], ...children) =>
  group({ transform: `translate(${round(x)} ${round(y)}) rotate(${round(degrees)}) scale(${round(scale)})` }, children);

export const times = (count, make) => Array.from({ length: count }, (_, index) => make(index));

/** `count` copies of `draw(index)`, turned evenly about the origin. */
export const around = (count, draw) =>
  join(times(count, (index) => place([0, 0, 1, (360 * index) / count], draw(index))));

export const clip = (shape, ...children) => group({ clipPath: define('clipPath', {}, shape) }, children);
export const fade = (opacity, ...children) => group({ opacity }, children);

// Paints. A stop is a colour (spaced evenly) or [offset, colour, opacity].

function stops(list) {
  return list.map((stop, index) => {
    const [offset, stopColor, stopOpacity] = Array.isArray(stop) ? stop : [index / (list.length - 1), stop];
    return element('stop', { offset, stopColor, stopOpacity });
  });
}

/** Runs from top to bottom unless `attributes` say otherwise. */
export const linear = (list, attributes) =>
  define('linearGradient', { x1: 0, y1: 0, x2: 0, y2: 1, ...attributes }, stops(list));
export const radial = (list, attributes) => define('radialGradient', { ...attributes }, stops(list));

// Effects.

const filter = (...primitives) =>
  define(
    'filter',
    { x: '-50%', y: '-50%', width: '200%', height: '200%', 'color-interpolation-filters': 'sRGB' },
    primitives,
  );

export const blur = (stdDeviation, ...children) =>
  group({ filter: filter(element('feGaussianBlur', { stdDeviation })) }, children);

/** The children without their colour, for what cannot be used. */
export const greyed = (...children) =>
  group({ filter: filter(element('feColorMatrix', { type: 'saturate', values: 0 })) }, children);

/** A soft shadow below the children; with `dy` 0 and a bright colour, a glow. */
export function shadow({ dx = 0, dy = 4, blur: stdDeviation = 4, colour = '#000000', opacity = 0.45 }, ...children) {
  // Spelled out, for rsvg-convert 2.54 has no feDropShadow and would draw nothing at all.
  const drop = [
    element('feGaussianBlur', { in: 'SourceAlpha', stdDeviation }),
    element('feOffset', { dx, dy, result: 'shape' }),
    element('feFlood', { floodColor: colour, floodOpacity: opacity }),
    element('feComposite', { in2: 'shape', operator: 'in', result: 'shade' }),
    element('feComposite', { in: 'SourceGraphic', in2: 'shade', operator: 'over' }),
  ];
  return group({ filter: filter(drop) }, children);
}

/** A repeatable source of numbers in [low, high), so that a picture changes only when its source does. */
export function seededRandom(seed) {
  let state = seed;
  return (low = 0, high = 1) => {
    state = (state + 0x6d2b79f5) | 0;
    let bits = Math.imul(state ^ (state >>> 15), state | 1);
    bits ^= bits + Math.imul(bits ^ (bits >>> 7), bits | 61);
    return low + (((bits ^ (bits >>> 14)) >>> 0) / 2 ** 32) * (high - low);
  };
}
