// The racks beside the board that hold each side's pocketed discs, and the turn timers that run round them.
//
// A rack is three layers: the panel, then the timer's two bars, then an overlay that hides all of the bars but a rim.
// The first bar is a plain sheet. The timer narrows it to a quarter (the bottom of the rim runs out) and then shortens
// it (the outer side runs out); the second bar is the top of the rim. With bars of these sizes a turn's time passes in
// very nearly real seconds at 60 frames a second.

import { bevel, metal, outlined, wood } from '../lib/materials.mjs';
import { circle, group, join, linear, picture, rect, stroke, times } from '../lib/svg.mjs';
import { black, brass, ebony, ink, rosewood, velvet, white } from '../palette.mjs';

const panel = { width: 98, height: 700 };
const overlay = { width: 92, height: 674 };
const bar = { width: 92, height: 648 };
const secondBarHeight = 670;

/** The rim's thickness, and how far below the top of the panel the match hangs the first bar. */
const rim = 12;
const barTop = panel.width / 3.8;
const barLeft = panel.width / 1.03 - bar.width;

/** Where the match puts the discs, counted from the bottom of the panel. */
const slotX = overlay.width / 2.275;
const slotHeights = [10.5, 5.4, 3.6, 2.73, 2.18, 1.82, 1.56, 1.365, 1.215, 1.095].map(
  (k) => overlay.height / k + 51 / 5,
);

const housing = () =>
  join(
    wood(-20, 10, panel.width + 19, 680, { ramp: rosewood, radius: 12, vertical: true, seed: 5 }),
    bevel(-20, 10, panel.width + 19, 680, 12),
    rect(-20, 10, panel.width + 19, 680, 12, stroke(ink, 2)),
    rect(barLeft - 1.5, barTop - 1.5, bar.width + 3, bar.height + 3, 3, outlined(ebony.deep, 1.5, brass.base)),
  );

/** Drawn in the panel's coordinates. */
function tray() {
  const box = [-10, barTop + rim, barLeft + bar.width - rim + 10, bar.height - 2 * rim];
  const hollow = [slotX - 31, box[1] + 5, 62, box[3] - 10, 31];
  return join(
    wood(...box, { ramp: rosewood, vertical: true, seed: 8 }),
    rect(...box, 2, stroke(brass.base, 2)),
    rect(...hollow, outlined(linear([velvet.dark, velvet.light, velvet.base], { x2: 1, y2: 0 }), 3, metal(brass))),
    slotHeights.map((y) =>
      circle(slotX, panel.height - y, 22, {
        ...stroke(velvet.light, 1.2, { strokeOpacity: 0.45 }),
        fill: black,
        fillOpacity: 0.2,
      }),
    ),
    // The glass over the timer, with its graduations.
    rect(box[0] + box[2] + 3, barTop + 4, 3, bar.height - 8, 1.5, { fill: white, opacity: 0.35 }),
    [barTop + 2, barTop + bar.height - rim + 3].map((y) =>
      rect(barLeft + 3, y, bar.width - rim - 3, 3, 1.5, { fill: white, opacity: 0.35 }),
    ),
    times(11, (step) =>
      rect(box[0] + box[2] + 1, barTop + ((step + 1) * bar.height) / 12, 6, 1.5, 0, { fill: black, opacity: 0.45 }),
    ),
  );
}

/** A picture of the right rack, and its mirror image for the left one. */
const pair = (rightName, leftName, width, height, drawing) => [
  picture('GamePlay', rightName, width, height, drawing),
  picture('GamePlay', leftName, width, height, group({ transform: `matrix(-1 0 0 1 ${width} 0)` }, drawing)),
];

const overlayOffset = `translate(${overlay.width / 2 - panel.width / 2.16} ${(overlay.height - panel.height) / 2})`;
const secondBarTop = panel.height - (bar.height / 2 + bar.width / 6) - secondBarHeight / 2;

export default [
  pair('right_disc_panel.png', 'left_disc_panel.png', panel.width, panel.height, housing()),
  pair(
    'right_disc_panelO.png',
    'left_disc_panelO.png',
    overlay.width,
    overlay.height,
    group({ transform: overlayOffset }, tray()),
  ),
  // White, for the timer tints them.
  pair('right_timer_1.png', 'right_timer_1_L.png', bar.width, bar.height, rect(0, 0, bar.width, bar.height, 0, white)),
  pair(
    'right_timer_2.png',
    'right_timer_2_L.png',
    bar.width,
    secondBarHeight,
    rect(0, 0, bar.width, barTop + rim - secondBarTop, 0, white),
  ),
];
