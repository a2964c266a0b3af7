// The one button, frame and plate that every screen is made from. Each fills the box it is given, outline included.

import { black, brass, green, ink, mix, outlineWidth, rosewood, teak, velvet, white } from '../palette.mjs';
import { bevel, gloss, metal, outlined, stud, wood } from './materials.mjs';
import { circle, clip, ellipse, join, linear, place, radial, rect, stroke, times } from './svg.mjs';
import { text, textWidth } from './text.mjs';

/** A box shrunk on every side, as the first five arguments of `rect`. */
export const inset = ([x, y, width, height, radius], by) => [
  x + by,
  y + by,
  width - 2 * by,
  height - 2 * by,
  Math.max(radius - by, 2),
];

/** An icon (drawn in a box of 100 around the origin) and a word, centred together on [x, y]. */
function caption(x, y, { label, icon, size, iconSize = size * 1.35, maxWidth = Infinity, ...style }) {
  const iconWidth = icon ? iconSize + (label ? size * 0.25 : 0) : 0;
  const labelWidth = label ? Math.min(textWidth(label, size), maxWidth - iconWidth) : 0;
  const left = x - (iconWidth + labelWidth) / 2;
  return join(
    icon && place([left + iconSize / 2, y, iconSize / 100], icon),
    label && text(label, left + iconWidth + labelWidth / 2, y, size, { ...style, maxWidth: labelWidth }),
  );
}

/** Deep in the middle, where the game writes white titles without an outline. */
const keyFace = (ramp) =>
  linear([
    [0, ramp.light],
    [0.2, ramp.base],
    [0.62, ramp.dark],
    [0.85, ramp.dark],
    [1, mix(ramp.dark, ramp.base, 0.6)],
  ]);

/** A lacquered key in a brass rim, with an optional `label` and `icon`. */
export function button(x, y, width, height, options = {}) {
  const { ramp = green, radius = Math.min(height * 0.3, 34), size = height * 0.46, label, icon, iconSize } = options;
  const rim = Math.min(height * 0.05, 6);
  const lip = Math.min(height * 0.075, 10);
  const outer = inset([x, y, width, height, radius], outlineWidth / 2);
  const side = inset(outer, outlineWidth / 2 + rim);
  const face = [side[0], side[1], side[2], side[3] - lip, side[4]];
  const shine = inset(face, rim * 0.8);
  const maxWidth = face[2] - Math.min(height * 0.3, width * 0.12);
  return join(
    rect(...outer, outlined(metal(brass))),
    rect(...side, outlined(ramp.deep, 2)),
    rect(...face, keyFace(ramp)),
    bevel(...face, { depth: 2 }),
    rect(shine[0], shine[1], shine[2], Math.min(shine[3] * 0.46, 60), shine[4], gloss(0.3)),
    (label || icon) &&
      caption(x + width / 2, face[1] + face[3] / 2, { label, icon, size, iconSize, maxWidth, outline: ramp.deep }),
  );
}

/** The same key, round. */
export function roundButton(x, y, radius, { ramp = green, icon, iconSize = radius * 1.1 } = {}) {
  const face = radius * 0.88 - outlineWidth;
  return join(
    circle(x, y, radius - outlineWidth / 2, outlined(metal(brass))),
    circle(x, y, face, outlined(keyFace(ramp), 2.5, ramp.deep)),
    ellipse(x, y - face * 0.46, face * 0.68, face * 0.45, gloss(0.35)),
    icon && place([x, y, iconSize / 100], icon),
  );
}

/** A hollow that labels are laid over. */
export function well(x, y, width, height, { ramp = rosewood, radius = Math.min(height / 2, 20) } = {}) {
  const box = [x, y, width, height, radius];
  return join(rect(...box, linear([ramp.deep, ramp.dark])), bevel(...box, { sunken: true, depth: 2.5 }));
}

/** A board of wood edged with brass: rows, bars and name plates. */
export function plate(x, y, width, height, { ramp = rosewood, trim = brass, radius = 22, seed = 1 } = {}) {
  const outer = inset([x, y, width, height, radius], outlineWidth / 2);
  const inner = inset(outer, outlineWidth / 2 + 4);
  return join(
    rect(...outer, outlined(metal(trim))),
    wood(...inner.slice(0, 4), { ramp, radius: inner[4], seed }),
    bevel(...inner),
    rect(...inner, stroke(ink, 1.5)),
  );
}

/** The popup frame: a wooden border, inlaid and studded, around a cloth on which `content` is printed. */
export function frame(x, y, width, height, options = {}) {
  const { border = 30, radius = border * 1.5, cloth = velvet, timber = teak, content } = options;
  const outer = inset([x, y, width, height, radius], outlineWidth / 2);
  const inner = inset(outer, border);
  inner[4] = Math.max(inner[4], border * 0.6);
  const corner = border * 0.5 + radius * 0.22;
  return join(
    wood(...outer.slice(0, 4), { ramp: timber, radius: outer[4], seed: width }),
    bevel(...inset(outer, outlineWidth / 2), { depth: 4 }),
    rect(...outer, stroke(ink, mix, outlineWidth)),
    rect(...inset(inner, -border * 0.2), outlined(metal(brass), 2)),
    rect(...inner, radial([cloth.base, cloth.dark], { cy: 0.35, r: 0.75 })),
    clip(
      rect(...inner),
      content,
      times(6, (step) => rect(...inner, stroke(black, 6 + step * 7, { strokeOpacity: 0.07 }))),
    ),
    rect(...inner, stroke(ink, 2.5)),
    rect(...inset(inner, 12), stroke(white, 1.5, { strokeOpacity: 0.07 })),
    [x + corner, x + width - corner].map((cx) =>
      [y + corner, y + height - corner].map((cy) => stud(cx, cy, border * 0.24)),
    ),
  );
}
