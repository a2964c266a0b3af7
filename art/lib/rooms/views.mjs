// The view from each room, for its card. The origin is the middle of the horizon; a view reaches 300 to either side
// and 380 up, and the emblem hides its middle.

import { gold, white } from '../../palette.mjs';
import { halo } from '../materials.mjs';
import { crescent, petal } from '../ornament.mjs';
import { circle, fade, group, join, path, place, polygon, rect, seededRandom, stroke, times } from '../svg.mjs';
import { sparkle } from '../tokens.mjs';

const bothSides = (...children) => [1, -1].map((side) => group({ transform: `scale(${side} 1)` }, children));

const hills = (colour, height) =>
  path(
    `M-300 0V${-height}Q-220 ${-height * 1.7}-120 ${-height * 0.8}T90 ${-height * 0.7}T300 ${-height * 1.3}V0Z`,
    colour,
  );

const archway = (x, y, width, height, colour) =>
  path(
    `M${x - width / 2} ${y}v${width * 0.7 - height}q0 ${-width * 0.45} ${width / 2} ${-width * 0.7}q${width / 2} ${width * 0.25} ${width / 2} ${width * 0.7}V${y}Z`,
    colour,
  );

/** A tower with an onion dome and lit windows. */
const tower = (x, width, height, colour) =>
  place(
    [x, -height],
    rect(-width / 2, 0, width, height, 0, colour),
    rect(-width * 0.62, -2, width * 1.24, 6, 2, colour),
    place([0, 0, width / 100], path('M-42 0C-78-52-12-72-3-104L0-140L3-104C12-72 78-52 42 0Z', colour)),
    times(Math.floor(height / 56), (floor) => archway(0, 42 + floor * 52, Math.min(width * 0.3, 18), 28, gold.base)),
  );

const palm = (x, scale, colour) =>
  place(
    [x, 0, scale],
    path('M0 0Q-2-100-24-170', stroke(colour, 9)),
    [-125, -85, -42, 5, 50, 92, 130].map((degrees) => place([-24, -170, 1, degrees], path(petal(0, 70, 9), colour))),
  );

function stars(count) {
  const random = seededRandom(count);
  return times(count, () => sparkle(random(-290, 290), random(-370, -90), random(2, 7)));
}

const birds = (colour) =>
  [
    [-215, -235, 1],
    [-175, -262, 0.7],
    [200, -250, 0.85],
  ].map((at) => place(at, path('M-16-4Q-7-10 0 0Q7-10 16-4', stroke(colour, 3))));

/** A sagging line across the sky, with `hang(index)` on it. */
const garland = (top, count, colour, hang) =>
  join(
    path(`M-300 ${top}Q0 ${top + 140} 300 ${top}`, stroke(colour, 2)),
    times(count, (index) => {
      const along = (index + 0.5) / count;
      return place([600 * along - 300, top + 280 * along * (1 - along)], hang(index));
    }),
  );

export function teaStall({ base, dark, deep }) {
  const awning = times(6, (index) =>
    path(`M${138 + index * 28}-122h28l-5 34q-14 14-28 0Z`, index % 2 ? gold.light : deep),
  );
  return join(
    fade(0.6, hills(base, 110)),
    hills(dark, 55),
    palm(-205, 1.1, deep),
    palm(-160, 0.7, deep),
    path('M146 0V-90M262 0V-90', stroke(deep, 7)),
    rect(136, -42, 170, 42, 3, deep),
    [172, 198, 224].map((x) => path(`M${x}-60h16l-3 18h-10Z`, deep)),
    awning,
    garland(-320, 15, deep, (index) => path('M-14 0H14L0 30Z', index % 2 ? white : dark)),
  );
}

export const harbour = ({ base, dark, deep }) =>
  join(
    fade(0.5, hills(base, 70)),
    rect(-300, -44, 600, 44, 0, dark),
    place([-200, -30], path('M-62-14H58L38 12H-44Z', deep), path('M2-20V-170Q58-90 56-20ZM-6-20V-140L-58-20Z', white)),
    fade(
      0.45,
      path(
        polygon([
          [300, -222],
          [300, -170],
          [20, -246],
          [20, -146],
        ]),
        gold.light,
      ),
    ),
    place(
      [205, -20],
      path('M-28 0L-16-160H16L28 0Z', white),
      path('M-25-36L-22-72H22L25-36ZM-20-106L-17-140H17L20-106Z', deep),
      rect(-13, -190, 26, 30, 0, gold.base),
      path('M-22-188L0-212L22-188ZM-24-164H24V-156H-24ZM-80 20Q0-34 96 20Z', deep),
    ),
    birds(white),
  );

export const garden = ({ base, dark, deep }) =>
  join(
    fade(0.55, hills(base, 120)),
    hills(dark, 60),
    place(
      [200, 0],
      [-40, -14, 14, 40].map((x) => path(`M${x} 0V-100`, stroke(deep, 7))),
      rect(-58, -16, 116, 16, 0, deep),
      path('M-66-92L-44-108C-56-150-8-156 0-196C8-156 56-150 44-108L66-92Z', deep),
    ),
    palm(-190, 1.15, deep),
    times(9, (index) =>
      place([-262 + index * 17, 6, 1, (index % 3) * 14 - 14], path(petal(0, 56 + (index % 4) * 12, 4), deep)),
    ),
    birds(deep),
  );

export const bazaar = ({ dark, deep }) =>
  join(
    stars(24),
    bothSides(
      tower(150, 46, 110, dark),
      tower(246, 24, 170, dark),
      rect(100, -84, 200, 84, 0, deep),
      [150, 196, 242].map((x) => archway(x, 0, 30, 62, gold.dark)),
    ),
    [-330, -262].map((top, row) =>
      garland(top, 9 + row, deep, () => [
        circle(0, 16, 30, halo(gold.base, 0.8)),
        path('M0 0L10 14L6 30H-6L-10 14Z', gold.light),
      ]),
    ),
  );

export const courtyard = ({ dark, deep }) =>
  join(
    bothSides(
      tower(160, 62, 130, dark),
      rect(0, -92, 300, 92, 0, deep),
      times(10, (index) => archway(index * 30, -91, 20, 16, deep)),
      [140, 184].map((x) => archway(x, 0, 28, 66, dark)),
      tower(240, 50, 160, deep),
    ),
    birds(deep),
  );

export const palaceByNight = ({ dark, deep }) =>
  join(
    stars(60),
    place([-190, -270, 1, -20], path(crescent(22), white)),
    bothSides(
      tower(150, 70, 92, dark),
      rect(0, -56, 300, 56, 0, deep),
      tower(200, 24, 178, deep),
      tower(250, 40, 116, deep),
    ),
  );

export const citadel = ({ base, dark, deep }) =>
  join(
    fade(
      0.3,
      times(15, (index) => place([0, -130, 1, (index - 7) * 17], path('M0 0L-26-420H26Z', white))),
    ),
    stars(18),
    bothSides(
      tower(128, 40, 150, base),
      tower(176, 58, 124, dark),
      rect(0, -70, 300, 70, 0, deep),
      [130, 165, 200].map((x) => archway(x, 0, 20, 48, gold.base)),
      tower(244, 44, 176, deep),
    ),
  );
