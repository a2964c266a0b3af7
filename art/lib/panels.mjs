// The larger furniture of the menus: tiles, plaques, ribbons and recessed panels.

import { black, brass, gold, ink, outlineWidth, red, rosewood, velvet, white } from '../palette.mjs';
import { flourish, lattice, mirrored, sunburst } from './decor.mjs';
import { bevel, gloss, halo, lacquer, metal, outlined, stud, wood } from './materials.mjs';
import { clip, ellipse, join, linear, path, picture, place, radial, rect, shadow, stroke } from './svg.mjs';
import { text } from './text.mjs';
import { button, inset } from './widgets.mjs';

/** A picture that is one button. */
export const buttonPicture = (folder, name, width, height, options) =>
  picture(folder, name, width, height, button(0, 0, width, height, options));

/** A picture that is one drawing of the box of 100. */
export const iconPicture = (folder, name, size, ...drawing) =>
  picture(folder, name, size, size, place([size / 2, size / 2, size / 100], drawing));

/** Lifts an illustration off its ground. */
export const raised = (...drawing) => shadow({ dy: 7, blur: 6 }, drawing);

/** A lit niche of lacquer in a brass rim, with `content` inside it and rays spreading from `focus`. */
export function niche(
  x,
  y,
  width,
  height,
  { ramp, focus = [x + width / 2, y + height / 2], radius = 34, rim = 8 },
  ...content
) {
  const outer = inset([x, y, width, height, radius], outlineWidth / 2);
  const inner = inset(outer, outlineWidth / 2 + rim);
  const reach = Math.max(width, height) * 0.8;
  const ground = radial([ramp.base, ramp.dark, ramp.deep], {
    gradientUnits: 'userSpaceOnUse',
    cx: focus[0],
    cy: focus[1],
    r: reach,
  });
  return join(
    rect(...outer, outlined(metal(brass))),
    bevel(...inset(outer, outlineWidth / 2)),
    clip(
      rect(...inner),
      rect(...inner, ground),
      sunburst(...focus, reach * 0.85, { colour: ramp.light, opacity: 0.45 }),
      content,
    ),
    rect(...inner, stroke(ink, 3)),
  );
}

/** A strip of dark wood between brass lines, across a niche. */
export const band = (y, width, height) =>
  join(
    rect(0, y - 9, width, height + 18, 0, { fill: black, opacity: 0.2 }),
    rect(-4, y - 4, width + 8, height + 8, 0, outlined(brass.base, 2)),
    wood(0, y, width, height, { ramp: rosewood, seed: 5 }),
    rect(-4, y, width + 8, height, 0, stroke(ink, 2)),
  );

/** A large button: an illustration `scene` drawn around the origin, with its `label` below it or else above. */
export function tile(width, height, { ramp, label, scene, size = 56, labelAbove = false }) {
  const bandHeight = size * 1.3 + 26;
  const sceneY = (height - bandHeight) / 2 + 6;
  const labelY = height - bandHeight / 2 - 7;
  const focus = [width / 2, labelAbove ? height - sceneY : sceneY];
  return niche(
    0,
    0,
    width,
    height,
    { ramp, focus },
    place(focus, scene),
    band(labelAbove ? 0 : height - bandHeight, width, bandHeight),
    ellipse(width * 0.3, 0, width * 0.8, height * 0.14, gloss(0.22)),
    text(label, width / 2, labelAbove ? height - labelY : labelY, size, { maxWidth: width - 50 }),
  );
}

/** The board that a title is written on, centred on [x, y]. */
export function plaque(x, y, width, height) {
  const shape = (by) => {
    const [w, h, tip] = [width / 2 - by, height / 2 - by, height * 0.16];
    const end = (side) => {
      const [shoulder, corner] = [side * (w - tip), side * (w - height * 0.4)];
      const at = (px, share) => `${px} ${side * h * share}`;
      return `${at(corner, -1)}Q${at(shoulder, -1)} ${at(shoulder, -0.45)}Q${at(shoulder, -0.2)} ${at(side * (w - by / 2), 0)}
        Q${at(shoulder, 0.2)} ${at(shoulder, 0.45)}Q${at(shoulder, 1)} ${at(corner, 1)}`;
    };
    return `M${end(1)}L${end(-1)}Z`;
  };
  return place(
    [x, y],
    shadow({ dy: 5 }, path(shape(2), outlined(metal(gold)))),
    clip(
      path(shape(11)),
      rect(-width / 2, -height / 2, width, height, 0, linear([red.base, red.dark, red.deep])),
      lattice(-width / 2, -height / 2, width, height, { pitch: 40, opacity: 0.06 }),
      rect(-width / 2, -height / 2, width, height * 0.46, 0, gloss(0.25)),
    ),
    path(shape(11), stroke(ink, 2.5)),
    mirrored(0, stud(width / 2 - height * 0.42, 0, height * 0.06, gold)),
  );
}

/** A swallow-tailed ribbon centred on [x, y]; its tails add `height` to each end. */
export function ribbon(x, y, width, height, ramp = red) {
  const [w, h, sag] = [width / 2, height / 2, height * 0.22];
  return place(
    [x, y],
    mirrored(
      0,
      path(
        `M${w - h} ${sag - h}H${w + height}L${w + h * 1.1} ${sag}L${w + height} ${h + sag}H${w - h}Z`,
        outlined(linear([ramp.base, ramp.dark, ramp.dark])),
      ),
      path(`M${w} ${h}L${w - h} ${h + sag}V${h}Z`, outlined(ramp.deep, 3)),
    ),
    rect(-w, -h, width, height, 6, outlined(lacquer(ramp))),
    [-1, 1].map((side) => path(`M${8 - w} ${side * (h - 7)}H${w - 8}`, stroke(gold.base, 2))),
  );
}

/** A dark recess in a popup's cloth, edged with a brass thread. */
export function recess(width, height, ...content) {
  const box = inset([0, 0, width, height, 30], 3);
  return join(
    rect(
      ...box,
      linear([
        [0, velvet.deep, 0.92],
        [1, velvet.deep, 0.7],
      ]),
    ),
    clip(rect(...box), rect(...box, halo(velvet.light, 0.3)), lattice(0, 0, width, height, { opacity: 0.02 }), content),
    rect(...box, stroke(ink, 6)),
    rect(...box, stroke(metal(brass), 3)),
    rect(...inset(box, 7), stroke(white, 1, { opacity: 0.08 })),
  );
}

/** Scrolls that flank something `width` wide, centred on [x, y]. */
export const flanks = (x, y, width, scale = 1) => mirrored(x, place([x + width / 2, y, scale], flourish()));
