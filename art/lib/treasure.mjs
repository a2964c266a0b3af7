// Coins and cash by the heap, and the six ever larger things that they are sold in. Each in a box of 100.

import {
  black,
  brass,
  bronze,
  gold,
  green,
  ink,
  ivory,
  maple,
  purple,
  red,
  rosewood,
  silver,
  teak,
  white,
} from '../palette.mjs';
import { glints } from './decor.mjs';
import { dome, lacquer, metal, outlined, stud, wood } from './materials.mjs';
import { barrelled, groundShadow, inked } from './props.mjs';
import {
  around,
  circle,
  clip,
  ellipse,
  group,
  join,
  linear,
  path,
  place,
  radial,
  rect,
  seededRandom,
  stroke,
  times,
} from './svg.mjs';
import { coin, note } from './tokens.mjs';

const flatCoin = () =>
  join(
    path('M-13 0V4.5A13 6 0 0 0 13 4.5V0Z', outlined(barrelled(gold), 1.1, gold.deep)),
    path('M-9 5V8M-4.5 6.2V9.4M0 6.5V9.8M4.5 6.2V9.4M9 5V8', stroke(gold.deep, 0.6, { opacity: 0.5 })),
    ellipse(0, 0, 13, 6, outlined(linear([gold.light, gold.base]), 1.1, gold.deep)),
    ellipse(0, 0, 8.6, 3.7, outlined(gold.base, 0.8, gold.dark)),
  );

const bundle = () =>
  join(
    path('M-19-1L-4 7V13L-19 5Z', outlined(green.dark, 1.1, green.deep)),
    path('M-4 7L19-3V3L-4 13Z', outlined(green.base, 1.1, green.deep)),
    path('M-19 1L-4 9L19-1M-19 3L-4 11L19 1', stroke(green.deep, 0.45)),
    path('M-19-1L4-10L19-3L-4 7Z', outlined(linear([green.light, green.base]), 1.1, green.deep)),
    path('M-14-0.9L4-7.9L14-3.1L-4 4.7Z', stroke(green.dark, 0.7)),
    path('M-10.5-4.3L-4.5-6.7L10.6 0.7V6.7L4.6 9.3V3.3Z', outlined(lacquer(ivory), 0.8, green.deep)),
  );

/** How a currency looks: one `unit` of a stack, the `rise` of each, one shown `upright`, and its `cloth` colour. */
export const coins = { unit: flatCoin(), rise: 4.6, upright: place([0, 0, 0.3], coin()), cloth: red, glow: gold };
export const notes = {
  unit: bundle(),
  rise: 6.2,
  upright: place([0, 0, 0.38, -20], note()),
  cloth: purple,
  glow: green,
};

function stack(money, [x, y, scale], height) {
  const random = seededRandom(height + x);
  const count = Math.max(Math.round(height / money.rise), 1);
  return place(
    [x, y, scale],
    times(count, (level) => place([random(-1, 1), -level * money.rise], money.unit)),
  );
}

/** A mound whose foot is centred on [x, y]. */
function heap(money, x, y, width, rows) {
  const random = seededRandom(width);
  return times(rows, (fromTop) => {
    const span = (width * (fromTop + 0.4)) / (rows - 0.6);
    const count = Math.ceil(span / 13);
    return times(count, (index) => {
      const along = count > 1 ? (index / (count - 1) - 0.5) * (span - 16) : 0;
      const at = [x + along + random(-1.5, 1.5), y - (rows - 1 - fromTop) * 6.5 + random(-2, 2), 0.72, random(-28, 28)];
      return place(at, random() < 0.22 ? money.upright : money.unit);
    });
  });
}

/** What has spilt in front of a container. */
const spill = (money) =>
  join(stack(money, [-35, 35, 0.8], 14), stack(money, [35, 38, 0.75], 9), place([-18, 38, 0.7, -10], money.upright));

const handful = (money) =>
  join(
    groundShadow(0, 33, 50),
    stack(money, [4, 14, 1.3], 28),
    stack(money, [-22, 24, 1.3], 14),
    place([22, 20, 1.35, 10], money.upright),
    glints([-20, -14, 7]),
  );

const wallet = (money) =>
  join(
    groundShadow(0, 36, 52),
    place(
      [0, 4, 1, -7],
      rect(-35, -22, 68, 46, 7, inked(bronze.deep)),
      [
        [-17, -22, -25],
        [17, -23, 30],
        [0, -28, 0],
      ].map(([x, y, degrees]) => place([x, y, 1.05, degrees], money.upright)),
      rect(-37, -17, 74, 48, 7, inked(lacquer(bronze))),
      rect(-32.5, -12.5, 65, 39, 4, stroke(maple.light, 1, { strokeDasharray: '3 2.6' })),
      path('M40-3H20A10 10 0 0 0 20 17H40Z', inked(lacquer(money.cloth))),
      stud(21, 7, 4.5, gold),
    ),
    stack(money, [-32, 36, 0.85], 9),
    glints([30, -32, 7]),
  );

const chest = (money) =>
  join(
    groundShadow(0, 39, 54),
    path('M-34-2L-38-28Q-38-42-24-42H24Q38-42 38-28L34-2Z', inked(metal(brass))),
    path('M-29-2L-32-27Q-32-36-23-36H23Q32-36 32-27L29-2Z', outlined(linear([money.cloth.dark, money.cloth.deep]), 1)),
    heap(money, 0, 0, 66, 4),
    place([0, 0, 0.25], wood(-144, 16, 288, 136, { radius: 10 })),
    path('M-36 17H36M-36 27H36', stroke(teak.deep, 0.9)),
    rect(-36, 4, 72, 34, 2.5, inked('none')),
    [-31, 23].map((x) => [
      rect(x, 6, 8, 32, 0, outlined(metal(brass), 1.2)),
      stud(x + 4, 18, 1.5),
      stud(x + 4, 31, 1.5),
    ]),
    rect(-39, 2, 78, 8, 2.5, inked(lacquer(brass))),
    path('M-8 5H8V18Q8 24 0 27Q-8 24-8 18Z', inked(lacquer(gold))),
    path('M0 13V20', stroke(ink, 2.4)),
    circle(0, 13, 2.6, ink),
    stack(money, [36, 39, 0.75], 9),
    glints([-22, -18, 7], [24, -10, 5]),
  );

const sack = (money) =>
  join(
    groundShadow(0, 41, 52),
    ellipse(0, -25, 27, 8, inked(maple.deep)),
    heap(money, 0, -25, 46, 3),
    path(
      'M-17-10Q-42 6-38 29Q-36 43 0 43Q36 43 38 29Q42 6 17-10Z',
      inked(radial([maple.light, maple.dark, maple.deep], { cx: 0.38, cy: 0.35, r: 0.75 })),
    ),
    path('M-28-25Q-18-17-10-21Q0-15 10-21Q18-17 28-25Q27-16 17-9H-17Q-27-16-28-25Z', inked(lacquer(maple))),
    path('M-12-6Q-20 2-23 10M12-6Q20 1 22 8M-31 30Q-26 37-16 38', stroke(maple.deep, 1.3)),
    [stroke(ink, 6), stroke(money.cloth.base, 3.2)].map((line) =>
      path('M-18-10Q0-4 18-10Q26-6 27 5M18-10Q30-12 34-3', line),
    ),
    place([0, 19, 1.05], money.upright),
    spill(money),
    glints([-20, -36, 7], [22, -34, 4.5]),
  );

function barrel(money) {
  const body = 'M-29-20Q-40 10-29 38A29 7 0 0 0 29 38Q40 10 29-20A29 7 0 0 1-29-20Z';
  const hoop = (y) =>
    path(`M-36 ${y}Q0 ${y + 15} 36 ${y}v6Q0 ${y + 21}-36 ${y + 6}Z`, outlined(barrelled(silver), 1.2));
  return join(
    groundShadow(0, 42, 54),
    ellipse(0, -20, 29, 7, inked(teak.deep)),
    heap(money, 0, -17, 58, 5),
    path(body, barrelled(teak)),
    clip(
      path(body),
      [-20, -7, 7, 20].map((x) => path(`M${x}-20Q${x * 1.4} 12 ${x} 46`, stroke(teak.deep, 1))),
      hoop(-16),
      hoop(23),
    ),
    path(body, inked('none')),
    place([0, 15, 0.8], money.upright),
    stack(money, [38, 30, 0.72], 24),
    spill(money),
    glints([-22, -36, 7], [20, -40, 5]),
  );
}

const vault = (money) =>
  join(
    groundShadow(0, 41, 56),
    rect(-44, -43, 74, 82, 8, inked(metal(silver))),
    [
      [-38, -37],
      [24, -37],
    ].map(([x, y]) => stud(x, y, 2, silver)),
    rect(-35, -32, 56, 63, 5, inked(radial([money.glow.base, rosewood.dark, black], { r: 0.8 }))),
    [
      [-22, 44],
      [8, 38],
      [-7, 50],
    ].map(([x, height]) => stack(money, [x, 14, 0.78], height)),
    path('M22-34L45-43Q49-43 49-38V37Q49 42 45 42L22 33Z', inked(barrelled(silver))),
    group(
      { transform: 'translate(36 0) scale(0.55 1)' },
      circle(0, 0, 17, inked(dome(silver))),
      around(6, () => [path('M0 0V-17', stroke(ink, 5.5)), path('M0 0V-17', stroke(gold.base, 2.8))]),
      circle(0, 0, 6, inked(dome(gold))),
    ),
    heap(money, -7, 38, 78, 4),
    place([-34, 36, 0.75], money.upright),
    glints([-28, -22, 7], [12, 14, 6]),
    path('M-39-28V20', stroke(white, 1.6, { opacity: 0.6 })),
  );

/** From the cheapest pack to the dearest. */
export const packShapes = [handful, wallet, chest, sack, barrel, vault];

/** A generous pile without a container. */
export const hoard = (money) =>
  join(
    groundShadow(0, 38, 56),
    [
      [2, 14, 44],
      [-24, 22, 30],
      [27, 23, 24],
      [-2, 32, 14],
    ].map(([x, y, height]) => stack(money, [x, y, 1.15], height)),
    place([-26, 30, 1, -12], money.upright),
    place([26, 29, 1.15, 12], money.upright),
    glints([-24, -26, 8], [28, -18, 6]),
  );
