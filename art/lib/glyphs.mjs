// Flat signs for buttons, each drawn around the origin in a box of 100.

import { cream, ink, white } from '../palette.mjs';
import { join, linear, path, place, polar, polygon, stroke, times } from './svg.mjs';

const paint = linear([white, cream], { gradientUnits: 'userSpaceOnUse', y1: -40, y2: 40 });

/** Path data of a circle. */
const ring = (x, y, radius) =>
  `M${x - radius} ${y}a${radius} ${radius} 0 1 0 ${2 * radius} 0a${radius} ${radius} 0 1 0 ${-2 * radius} 0Z`;

/** A sign of `solid` areas and of `lines`, outlined like lettering, with `marks` cut into it. */
const glyph =
  ({ solid, lines, weight = 9, marks }) =>
  (edge = ink) => {
    const layer = (colour, grow) =>
      join(
        solid && path(solid, { ...stroke(colour, 2 + grow), fill: colour, fillRule: 'evenodd' }),
        lines && path(lines, stroke(colour, weight + grow)),
      );
    return join(
      place([0, 4], layer(edge, 11)),
      layer(edge, 11),
      layer(paint, 0),
      marks && path(marks, stroke(edge, 6)),
    );
  };

const speakerCone = 'M-42-14H-26L-4-33V33L-26 14H-42Z';
const handset = 'M-13-36H13Q19-36 19-30V30Q19 36 13 36H-13Q-19 36-19 30V-30Q-19-36-13-36Z';
const gearTeeth = times(8, (tooth) =>
  [
    [31, -16],
    [42, -9],
    [42, 9],
    [31, 16],
  ].map(([radius, degrees]) => polar(radius, 45 * tooth + degrees)),
).flat();

export const backArrow = glyph({ solid: 'M-40 0L-4-34V-14H36V14H-4V34Z' });
export const plus = glyph({ lines: 'M-30 0H30M0-30V30', weight: 22 });
export const cross = glyph({ lines: 'M-24-24L24 24M24-24L-24 24', weight: 20 });
export const playSign = glyph({ solid: 'M-22-32L34 0L-22 32Z' });
export const gear = glyph({ solid: polygon(gearTeeth) + ring(0, 0, 15) });
export const person = glyph({ solid: `${ring(0, -20, 18)}M-34 38Q-34 6 0 6Q34 6 34 38Z` });
export const friends = glyph({
  solid: `${ring(-15, -18, 15)}M-44 34Q-44 5-15 5Q14 5 14 34Z${ring(24, -13, 11)}M24 34Q24 17 16 7Q46 2 46 34Z`,
});
export const envelope = glyph({ solid: 'M-42-29H42V29H-42Z', marks: 'M-42-27L0 7L42-27M-42 29L-14-3M42 29L14-3' });
export const noSignal = glyph({
  solid: ring(0, 28, 7),
  lines: 'M-42-14Q0-50 42-14M-27 2Q0-21 27 2M-13 16Q0 6 13 16M-32-36L34 34',
  weight: 8,
  marks: 'M-23-37L40 30',
});
export const speaker = glyph({ solid: speakerCone, lines: 'M12-13Q21 0 12 13M27-27Q46 0 27 27', weight: 8 });
export const mutedSpeaker = glyph({ solid: speakerCone, lines: 'M16-13L42 13M42-13L16 13', weight: 8 });
export const stillPhone = glyph({ solid: handset, marks: 'M-5 27H5' });
export const buzzingPhone = glyph({
  solid: handset,
  lines: 'M-34-20L-42-10L-34 0L-42 10L-34 20M34-20L42-10L34 0L42 10L34 20',
  weight: 6,
  marks: 'M-5 27H5',
});
export const padlock = glyph({
  solid: 'M-29-4H29V38H-29Z',
  lines: 'M-18-4V-18A18 18 0 0 1 18-18V-4',
  marks: 'M0 10V24',
});
export const basket = glyph({
  solid: 'M-44-8H44V2H38L30 36H-30L-38 2H-44Z',
  lines: 'M-24-8L-10-36M24-8L10-36',
  weight: 7,
  marks: 'M-17 9L-15 26M0 9V26M17 9L15 26',
});
