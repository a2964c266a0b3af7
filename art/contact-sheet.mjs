// Usage: node art/contact-sheet.mjs <sheet.png> [pattern] [cell size]
// Lays out the pictures whose "source folder/name" matches the pattern, none enlarged, to be looked over together.

import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { element, picture, rect } from './lib/svg.mjs';
import { text } from './lib/text.mjs';
import { grey, white } from './palette.mjs';
import { createRenderer } from './pipeline/render.mjs';
import { loadPictures } from './pipeline/sources.mjs';

const sheetWidth = 2000;
const gap = 14;
const captionHeight = 24;
const narrowestCell = 150;

const [sheetFile, pattern = '', cellSize = '480'] = process.argv.slice(2);
if (!sheetFile) {
  console.error('Usage: node art/contact-sheet.mjs <sheet.png> [pattern] [cell size]');
  process.exit(2);
}

const workFolder = mkdtempSync(join(tmpdir(), 'brimstall-sheet-'));
const render = createRenderer(workFolder);
const chosen = (await loadPictures()).filter((each) =>
  new RegExp(pattern).test(`${each.source} ${each.folder}/${each.name}`),
);

const cells = [];
let [x, y, rowHeight] = [gap, gap, 0];
for (const each of chosen) {
  const scale = Math.min(1, Number(cellSize) / Math.max(each.width, each.height));
  const [width, height] = [each.width * scale, each.height * scale];
  const cellWidth = Math.max(width, narrowestCell);
  if (x + cellWidth > sheetWidth) [x, y, rowHeight] = [gap, y + rowHeight + gap, 0];
  const png = await render({ name: 'cell.png', svg: each.svg });
  const style = { fill: white, outline: null, anchor: 'start', maxWidth: cellWidth };
  cells.push(
    text(`${each.name} ${each.width}x${each.height}`, x, y + captionHeight / 2, 16, style),
    element('image', {
      x,
      y: y + captionHeight,
      width,
      height,
      href: `data:image/png;base64,${png.toString('base64')}`,
    }),
  );
  x += cellWidth + gap;
  rowHeight = Math.max(rowHeight, height + captionHeight);
}

const sheetHeight = Math.ceil(y + rowHeight + gap);
const sheet = picture('', sheetFile, sheetWidth, sheetHeight, rect(0, 0, sheetWidth, sheetHeight, 0, grey.deep), cells);
writeFileSync(sheetFile, await render(sheet));
rmSync(workFolder, { recursive: true });
