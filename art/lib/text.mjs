// Lettering in the display face.

import { cream, gold, ink, white } from '../palette.mjs';
import { displayFamily, textWidth } from './fonts.mjs';
import { element, join, linear, place } from './svg.mjs';

export { textWidth };

const capHeight = 0.7;

/** Colours for `fill`, from the top of a capital to its foot. */
export const creamLetters = [white, cream];
export const goldLetters = [gold.light, gold.base, gold.dark];

/**
 * Outlined words with their capitals centred on y. `fill` is a colour or a list of gradient stops, `anchor` is
 * "start", "middle" or "end", and words wider than `maxWidth` are set smaller. `outline: null` gives plain type.
 */
export function text(words, x, y, wantedSize, options = {}) {
  const { fill = creamLetters, outline = ink, anchor = 'middle', maxWidth = Infinity, spacing = 0 } = options;
  const size = wantedSize * Math.min(1, maxWidth / (textWidth(words, wantedSize) + spacing * words.length));
  const { weight = size * 0.085, drop = size * 0.055 } = options;
  const half = (size * capHeight) / 2;
  const font = { fontFamily: displayFamily, fontSize: size, textAnchor: anchor, letterSpacing: spacing };
  const escaped = words.replaceAll('&', '&amp;').replaceAll('<', '&lt;');
  const layer = (dy, style) => element('text', { y: half + dy, ...font, ...style }, escaped);
  const edge = { fill: outline, stroke: outline, strokeWidth: 2 * weight, strokeLinejoin: 'round' };
  const paint = Array.isArray(fill) ? linear(fill, { gradientUnits: 'userSpaceOnUse', y1: -half, y2: half }) : fill;
  return place([x, y], outline && join(layer(drop, edge), layer(0, edge)), layer(0, { fill: paint }));
}
