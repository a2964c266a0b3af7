// The sounds of wood. Those that come in crowds are quieter, so that together they are as loud as the rest.

import { times } from '../lib/svg.mjs';
import { at, blend, glide, hiss, sound, struck } from '../lib/synth.mjs';

/** Two hardwood pieces meeting. */
const clack = (frequency) =>
  blend(
    at(
      0,
      struck(
        frequency,
        [
          [1, 1, 0.05],
          [1.58, 0.75, 0.04],
          [2.31, 0.5, 0.028],
          [3.4, 0.22, 0.018],
        ],
        0.0004,
      ),
    ),
    at(0, hiss(3200, 0.0004, 0.022), 1.2),
  );

/** The plywood bed answering a blow. */
const thud = (frequency) =>
  struck(
    frequency,
    [
      [1, 1, 0.13],
      [1.72, 0.7, 0.1],
      [2.9, 0.5, 0.07],
    ],
    0.0015,
  );

const block = (frequency) =>
  struck(frequency, [
    [1, 1, 0.07],
    [2.43, 0.35, 0.035],
    [4.1, 0.12, 0.018],
  ]);

const dropIntoNet = blend(
  at(0, clack(980), 0.35),
  at(0.02, hiss(1500, 0.03, 0.3), 0.5),
  at(0.06, glide(290, 110, 0.26), 1),
  at(0.065, thud(210), 0.45),
  at(0.15, clack(1150), 0.2),
  at(0.215, clack(1260), 0.09),
);

/** It outlasts the timer's last stage, which takes about 5.3 s with the slowest clock; the match stops it. */
const tickingSeconds = 8;
const ticking = blend(
  times(4 * tickingSeconds, (beat) => at(beat / 4, block(beat % 2 ? 900 : 1250), beat % 2 ? 0.6 : 1)),
);

export default [
  sound('Disks_hitting_disk.wav', blend(at(0, clack(1320)), at(0, thud(260), 0.3)), { quieter: 5 }),
  sound('Piece_striker is sunk.wav', dropIntoNet),
  sound('Menu click final.wav', blend(at(0, block(760)), at(0.004, glide(420, 900, 0.1), 0.5)), { quieter: 3 }),
  sound('Ticking clock.wav', ticking, { quieter: 6 }),
  // The wheel's pointer passing a peg.
  sound('Sound 6.wav', blend(at(0, block(1500)), at(0, hiss(2600, 0.0005, 0.02), 0.6), at(0, thud(420), 0.15)), {
    quieter: 6,
  }),
];
