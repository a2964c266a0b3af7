// The game's logo, 740 by 286. The main menu animates the crown and the striker, so they are drawn apart.

import { gold, ink, orange, rosewood, white } from '../palette.mjs';
import { ribbon } from './panels.mjs';
import { crown, showStriker } from './props.mjs';
import { join, place, shadow, times } from './svg.mjs';
import { text } from './text.mjs';

export const logoWidth = 740;
export const logoHeight = 286;

// Where the main menu puts the two loose parts.
const strikerAt = [0.668 * logoWidth, 0.7 * logoHeight];
const crownAt = [0.696 * logoWidth, (1 - 0.8229) * logoHeight];

export const logoStrikerSize = 66;
export const logoCrownSize = 90;
export const logoStriker = () => showStriker();
export const logoCrown = () => place([0, -6, 0.88, 10], crown());

function wordmark() {
  const line = (dy, style) => text('BRIMSTALL', logoWidth / 2, 108 + dy, 128, { drop: 0, spacing: 1, ...style });
  return join(
    shadow({ dy: 8, blur: 6, opacity: 0.55 }, line(10, { fill: ink, weight: 14 }), line(0, { fill: ink, weight: 14 })),
    times(5, (step) =>
      line(10 - 2 * step, { fill: orange.deep, outline: step < 2 ? rosewood.light : orange.deep, weight: 4 }),
    ),
    line(0, {
      fill: [
        [0, white],
        [0.18, gold.light],
        [0.52, gold.base],
        [0.56, orange.base],
        [1, gold.base],
      ],
      outline: gold.light,
      weight: 1.5,
    }),
  );
}

/** The logo with a gap for the striker, which is the O of CARROM. */
export function bareLogo() {
  const pitch = (strikerAt[0] - logoWidth / 2) / 1.5;
  return join(
    shadow({ dy: 6 }, ribbon(logoWidth / 2, strikerAt[1] - 2, 510, 86)),
    wordmark(),
    [...'CARROM'].map(
      (letter, index) => letter !== 'O' && text(letter, logoWidth / 2 + (index - 2.5) * pitch, strikerAt[1] + 1, 62),
    ),
  );
}

/** The whole logo, centred on the origin. */
export const logo = () =>
  place(
    [-logoWidth / 2, -logoHeight / 2],
    bareLogo(),
    place([...strikerAt, logoStrikerSize / 100], logoStriker()),
    place([...crownAt, logoCrownSize / 100], logoCrown()),
  );
