// Loads what the modules of pictures/ and sounds/ export by default.

import { existsSync, readdirSync } from 'node:fs';

async function loadFolder(name) {
  const folder = new URL(`../${name}/`, import.meta.url);
  const files = existsSync(folder)
    ? readdirSync(folder)
        .filter((file) => file.endsWith('.mjs'))
        .sort()
    : [];
  const lists = await Promise.all(
    files.map(async (file) => {
      const module = await import(new URL(file, folder));
      return [module.default ?? []].flat(Infinity).map((entry) => ({ ...entry, source: `${name}/${file}` }));
    }),
  );
  return lists.flat();
}

/** Every {folder, name, width, height, svg, source}. */
export const loadPictures = () => loadFolder('pictures');

/** Every {name, wav, source}. */
export const loadSounds = () => loadFolder('sounds');
