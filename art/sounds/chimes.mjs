// The sounds of good news, all in C major so that they agree when they overlap.

import { at, blend, hiss, inRoom, pitch, sound, struck } from '../lib/synth.mjs';

const marimba = (note) =>
  struck(
    pitch(note),
    [
      [1, 1, 0.7],
      [2, 0.08, 0.35],
      [4, 0.25, 0.16],
    ],
    0.002,
  );
const bell = (note) =>
  struck(
    pitch(note),
    [
      [1, 1, 1.2],
      [1.003, 0.35, 1.2],
      [2, 0.3, 0.7],
      [3, 0.1, 0.35],
      [4.2, 0.04, 0.2],
    ],
    0.003,
  );
const clink = (note) =>
  struck(pitch(note), [
    [1, 1, 0.35],
    [1.51, 0.45, 0.2],
    [2.74, 0.25, 0.1],
  ]);

/** The notes one after the other, `step` seconds apart. */
const run = (instrument, notes, { start = 0, step, gain = 1 }) =>
  notes.split(' ').map((note, index) => at(start + index * step, instrument(note), gain));

const chime = (name, ...parts) => sound(name, inRoom(blend(parts)));

export default [
  chime('Turn goes over.wav', run(marimba, 'G4 C5', { step: 0.11 }), at(0.11, bell('C6'), 0.2)),
  // Coins arriving.
  chime(
    'Sound 2.wav',
    run(clink, 'G6 E7 C7 G7 D7 A6 E7', { step: 0.047, gain: 0.5 }),
    run(bell, 'G5 E6', { start: 0.25, step: 0.09 }),
  ),
  // An item taking effect, a prize, a new level.
  chime('Sound 3.wav', run(bell, 'C5 E5 G5 A5 C6 D6 E6 G6 C7', { step: 0.05 }), at(0.1, hiss(5200, 0.3, 1.2), 0.7)),
  // Several pieces with one stroke.
  chime(
    'Sound 7.wav',
    run(marimba, 'E5 G5 C6', { step: 0.085 }),
    run(bell, 'C6 E6', { start: 0.255, step: 0.012, gain: 0.6 }),
  ),
  // A match won.
  chime(
    'Sound 10.wav',
    run(marimba, 'G4 C5 E5 G5', { step: 0.12 }),
    run(marimba, 'F4 C5 A5', { start: 0.54, step: 0.012, gain: 0.6 }),
    run(marimba, 'G4 D5 B5', { start: 0.78, step: 0.012, gain: 0.6 }),
    run(bell, 'C4 G4 E5 G5 C6', { start: 1.02, step: 0.018, gain: 0.55 }),
    run(clink, 'E6 G6 C7 E7', { start: 1.22, step: 0.07, gain: 0.2 }),
  ),
];
