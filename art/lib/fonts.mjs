// Finds the installed fonts and measures text in the display face.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';

export const displayFamily = 'Lilita One';
export const displayFontFile = fileURLToPath(
  new URL('../node_modules/@expo-google-fonts/lilita-one/400Regular/LilitaOne_400Regular.ttf', import.meta.url),
);

/** The files of the fallback fonts that res/FallbackFonts.json names, as fontconfig finds them: single fonts
 * (".ttf") or collections (".ttc"), whose first face the game draws with. `name` keeps the file's ending. */
export function fallbackFontFiles() {
  const project = new URL('../../', import.meta.url);
  const { fonts } = JSON.parse(readFileSync(new URL('res/FallbackFonts.json', project), 'utf8'));
  const installed = execFileSync('fc-list', ['--format=%{file}\n'], { encoding: 'utf8' }).split('\n').sort();
  return fonts.map((name) => {
    const file = installed.find((line) => line.endsWith(`/${name}.ttf`) || line.endsWith(`/${name}.ttc`));
    if (!file) {
      throw new Error(
        `${name} is not installed (Debian packages fonts-noto-core, fonts-noto-cjk and fonts-noto-color-emoji)`,
      );
    }
    return { name: basename(file), file };
  });
}

export function plainFontFile() {
  const listed = execFileSync('fc-list', ['--format=%{file}\n', 'Liberation Sans:style=Regular'], { encoding: 'utf8' });
  const file = listed
    .split('\n')
    .sort()
    .find((line) => line.endsWith('LiberationSans-Regular.ttf'));
  if (!file) throw new Error('Liberation Sans is not installed (Debian package fonts-liberation)');
  return file;
}

/** Gives a function from a character's code to its advance in ems, read from a TrueType file. */
function readAdvances(font) {
  const tables = {};
  for (let at = 12; at < 12 + 16 * font.readUInt16BE(4); at += 16) {
    tables[font.toString('latin1', at, at + 4)] = font.readUInt32BE(at + 8);
  }
  const word = (at) => font.readUInt16BE(at);
  const map = Array.from({ length: word(tables.cmap + 2) }, (_, index) => tables.cmap + 8 + 8 * index)
    .map((record) => tables.cmap + font.readUInt32BE(record))
    .find((subtable) => word(subtable) === 4);

  function glyphOf(code) {
    const columnSize = word(map + 6);
    let end = map + 14;
    while (word(end) < code) end += 2;
    const [start, delta, range] = [1, 2, 3].map((column) => end + 2 + column * columnSize);
    if (code < word(start)) return 0;
    const glyph = word(range) ? word(range + word(range) + 2 * (code - word(start))) : code;
    return (glyph + word(delta)) & 0xffff;
  }
  const lastMetric = word(tables.hhea + 34) - 1;
  return (code) => word(tables.hmtx + 4 * Math.min(glyphOf(code), lastMetric)) / word(tables.head + 18);
}

let advanceOf;

/** The width of `words` in the display face, without kerning. */
export function textWidth(words, size) {
  advanceOf ??= readAdvances(readFileSync(displayFontFile));
  return [...words].reduce((sum, letter) => sum + advanceOf(letter.charCodeAt(0)) * size, 0);
}
