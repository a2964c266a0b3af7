// Every striker of the two tables: for the shop, on the board, and enlarged while it is being placed.

import { readFileSync } from 'node:fs';
import { dome, gloss, halo, lacquer, metal, outlined, wood } from '../lib/materials.mjs';
import { beads, crescent, gem, onTable, petal, regular, rosette } from '../lib/ornament.mjs';
import { crown, featherEye } from '../lib/rooms/emblems.mjs';
import {
  around,
  circle,
  clip,
  ellipse,
  join,
  path,
  picture,
  place,
  polar,
  polygon,
  stroke,
  times,
} from '../lib/svg.mjs';
import { sparkle, starPath } from '../lib/tokens.mjs';
import {
  black,
  blue,
  brass,
  bronze,
  ebony,
  gold,
  green,
  ink,
  ivory,
  maple,
  navy,
  orange,
  pink,
  purple,
  rampOf,
  red,
  silver,
  teak,
  teal,
  white,
} from '../palette.mjs';

const jade = rampOf('#2fa872');
const clay = rampOf('#c95d34');
const ice = rampOf('#8fdcf5');
const night = rampOf('#272465');

const ring = (radius, colour, width = 2) => circle(0, 0, radius, stroke(colour, width));
const boss = (radius, ramp) => circle(0, 0, radius, outlined(dome(ramp), 1.5, ramp.deep));
const inlay = (ramp) => outlined(lacquer(ramp), 1.2, ramp.deep);

/** A face of `ground`, with `motif` on it, sunk in a turned `rim` and polished. */
const striker = (rim, ground, ...motif) =>
  join(
    circle(0, 0, 47.5, outlined(metal(rim), 3)),
    ring(44.5, rim.light, 1),
    circle(0, 0, 38, dome(ground)),
    clip(circle(0, 0, 38), motif, circle(1, 3, 41, stroke(black, 6, { opacity: 0.25 }))),
    ring(38, rim.deep, 1.8),
    clip(circle(0, 0, 45), place([0, 0, 1, -22], ellipse(0, -29, 36, 20, gloss(0.4)))),
  );

/** The same, its rim set with stones. */
const precious = (rim, stones, ground, ...motif) =>
  join(
    striker(rim, ground, motif),
    around(12, () => circle(0, -42.3, 3.1, outlined(dome(stones), 0.9, rim.deep))),
    sparkle(-24, -27, 11),
    sparkle(27, 22, 6),
  );

const claws = (count, distance, ramp) => beads(count, distance, 3.2, outlined(dome(ramp), 1, ramp.deep));

function cog(radius, teeth, ramp) {
  const step = 360 / teeth;
  const tooth = (index) =>
    [
      [0.8, -0.3],
      [1, -0.16],
      [1, 0.16],
      [0.8, 0.3],
    ].map(([reach, by]) => polar(radius * reach, (index + by) * step));
  return join(
    path(polygon(times(teeth, tooth).flat()), inlay(ramp)),
    beads(5, radius * 0.48, radius * 0.15, ebony.dark),
    boss(radius * 0.2, red),
  );
}

const compassPoint = (length, ramp) => [
  path(`M0 0L-7-7L0 ${-length}Z`, ramp.base),
  path(`M0 0L7-7L0 ${-length}Z`, ramp.deep),
];

const flame = (ramp) => path('M0-8C-16-14-4-26-12-38C4-32 14-18 0-8Z', outlined(lacquer(ramp), 1, red.deep));

const designs = {
  'silver.png': striker(
    silver,
    silver,
    ring(29, navy.dark, 5),
    beads(12, 29, 1.5, white),
    path(starPath(22, 8, 8), inlay(navy)),
    boss(6, silver),
  ),
  'maple.png': striker(
    teak,
    maple,
    wood(-40, -40, 80, 80, { ramp: maple }),
    ring(31, teak.dark),
    rosette(6, 3, 28, 7, inlay(teak)),
    beads(6, 0, 5, red.dark),
  ),
  'terracotta.png': striker(
    bronze,
    clay,
    around(14, () => path('M-6-25L0-35L6-25Z', ivory.base)),
    ring(21, ivory.base),
    beads(8, 14, 2.6, ink),
    boss(7, ivory),
  ),
  'jade.png': striker(
    ivory,
    jade,
    around(6, () => place([0, -9, 1, 38], path(petal(0, 30, 7), outlined(jade.light, 1.4, jade.deep)))),
    boss(8, jade),
  ),
  'indigo.png': striker(
    silver,
    navy,
    around(8, () => circle(0, -17, 17, stroke(white, 1.8))),
    beads(8, 26, 2, white),
    boss(6, ivory),
  ),
  'marigold.png': striker(
    brass,
    jade,
    rosette(14, 8, 38, 7, inlay(orange)),
    rosette(10, 4, 27, 6, inlay(gold), 18),
    boss(8, red),
  ),
  'compass.png': striker(
    brass,
    ivory,
    around(24, () => path('M0-36v4', stroke(ink, 1.2))),
    ring(23, brass.dark, 1.5),
    place(
      [0, 0, 1, 45],
      around(4, () => compassPoint(24, brass)),
    ),
    around(4, (index) => compassPoint(35, index ? blue : red)),
    boss(4, brass),
  ),
  'tiger.png': striker(
    ebony,
    orange,
    around(9, () => path('M-7-39Q6-28-3-15Q14-26 6-39Z', ink)),
    boss(13, gold),
    path(petal(-11, 11, 3.5), ink),
  ),
  'lotus.png': striker(
    silver,
    teal,
    rosette(8, 4, 38, 11, inlay(pink)),
    rosette(8, 2, 27, 7, outlined(white, 1.2, pink.dark), 22.5),
    boss(8, gold),
  ),
  'clockwork.png': striker(
    bronze,
    ebony,
    place([22, -19], cog(17, 8, silver)),
    place([20, 23], cog(15, 7, bronze)),
    place([-10, 1], cog(26, 11, brass)),
  ),
  'peacock.png': striker(
    gold,
    navy,
    around(6, () => place([0, -22, 0.36], featherEye())),
    boss(7, teal),
  ),
  'monsoon.png': striker(
    silver,
    blue,
    times(7, (row) =>
      times(5, (column) =>
        place(
          [column * 22 - 44 + (row % 2) * 11, row * 11 - 22],
          circle(0, 0, 13, outlined(blue.dark, 1.6, blue.light)),
          ring(7, blue.light, 1.2),
        ),
      ),
    ),
    path('M7-30L-15 5H-2L-7 30L16-7H3Z', outlined(lacquer(gold), 2)),
  ),
  'eclipse.png': striker(
    ebony,
    night,
    circle(0, 0, 46, halo(orange.base)),
    path(starPath(36, 21, 16), gold.base),
    ring(20, white, 3),
    circle(1, 1, 19.5, dome(ebony)),
    sparkle(-15, -14, 11),
  ),

  'pearl.png': precious(
    silver,
    ivory,
    rampOf('#e9a9c4'),
    around(12, () => path('M0 0L-8-30A8.3 8.3 0 0 1 8-30Z', outlined(lacquer(ivory), 1.2, pink.dark))),
    boss(16, rampOf('#f3e6f5')),
    circle(-5, -6, 4, white),
  ),
  'amber.png': precious(
    bronze,
    gold,
    orange,
    around(6, () => place([0, -26], path(regular(6, 14, 30), outlined(dome(gold), 2.2, orange.deep)))),
    gem(15, orange, 6),
  ),
  'amethyst.png': precious(silver, purple, night, rosette(10, 14, 38, 6, inlay(silver)), gem(25, purple, 5)),
  'sapphire.png': precious(
    gold,
    blue,
    ivory,
    path(starPath(38, 27, 12), inlay(navy)),
    gem(25, blue, 10),
    claws(5, 25, gold),
  ),
  'emerald.png': precious(
    gold,
    green,
    ebony,
    path(regular(4, 38), inlay(gold)),
    path(regular(4, 38, 45), inlay(gold)),
    gem(25, rampOf('#14b866'), 8),
  ),
  'ruby.png': precious(
    gold,
    red,
    rampOf('#6d0f24'),
    around(8, () => circle(0, -28, 8, stroke(gold.base, 2.4))),
    gem(26, rampOf('#ec1c45'), 6),
    claws(6, 24, gold),
  ),
  'glacier.png': precious(
    silver,
    ice,
    blue,
    gem(42, rampOf('#3a9fe0'), 6),
    around(6, () => path('M0 0V-33M-8-29L0-22L8-29M-7-19L0-13L7-19', stroke(white, 3))),
    gem(8, ice, 6),
  ),
  'phoenix.png': precious(
    gold,
    orange,
    red,
    place(
      [0, 0, 1.08],
      around(9, () => flame(orange)),
    ),
    place(
      [0, 0, 0.72, 20],
      around(7, () => flame(gold)),
    ),
    gem(10, red),
  ),
  'diamond.png': precious(
    silver,
    silver,
    ebony,
    gem(37, rampOf('#bfe6fa'), 10),
    around(10, () => path('M0 0L-3-19H3Z', { fill: blue.base, opacity: 0.35 })),
    sparkle(4, 2, 14),
  ),
  'sovereign.png': precious(
    gold,
    red,
    purple,
    around(18, () => path('M0 0L-3-40H3Z', { fill: gold.light, opacity: 0.3 })),
    place([0, -1, 0.62], crown()),
  ),
  'starfall.png': precious(
    gold,
    teal,
    night,
    circle(14, 16, 36, halo(pink.base)),
    circle(-18, -12, 32, halo(teal.base)),
    path('M4-16Q-20 0-30 30Q-6 12 16 4Z', { fill: gold.light, opacity: 0.7 }),
    place([9, -7, 1, 14], path(starPath(21, 9.5), inlay(gold))),
    place([-22, -14], path(crescent(7), white)),
    sparkle(14, 24, 5),
    sparkle(-4, 28, 3.5),
    sparkle(-8, -28, 4),
  ),
};

const rows = (table) => JSON.parse(readFileSync(new URL(`../../res/${table}`, import.meta.url), 'utf8')).maindata;

export default [...rows('CoinsStrikers.json'), ...rows('CashStriker.json')].map(({ strikerImage: name }) => {
  if (!designs[name]) throw new Error(`no design for the striker ${name}`);
  const sized = (folder, prefix, side) => picture(folder, prefix + name, side, side, onTable(side, designs[name]));
  return [sized('Store', '', 132), sized('GamePlay', 'gameplay_', 76), sized('GamePlay', 'big_gameplay_', 152)];
});
