// Usage: node art/build.mjs [asset folder]
// Fills the asset folder (build/assets by default) with res/ and fonts/, making only what has changed.

import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { displayFontFile, fallbackFontFiles, plainFontFile } from './lib/fonts.mjs';
import { createRenderer } from './pipeline/render.mjs';
import { loadPictures, loadSounds } from './pipeline/sources.mjs';

const project = fileURLToPath(new URL('..', import.meta.url));
const assetFolder = resolve(process.argv[2] ?? join(project, 'build/assets'));
const workFolder = join(assetFolder, '.work');
const manifestFile = join(workFolder, 'manifest.json');

/** The files below `root`/`folder`, as paths from `root`, without installed packages. */
function filesBelow(root, folder) {
  if (basename(folder) === 'node_modules' || !existsSync(join(root, folder))) return [];
  return readdirSync(join(root, folder), { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(root, join(folder, entry.name)) : [join(folder, entry.name)],
  );
}

/** Every file to be made: its `path`, the `content` that it depends on, and how to `make` its bytes. */
async function listOutputs() {
  const render = createRenderer(workFolder);
  const verbatim = (path, content) => ({ path, content, make: () => content });
  const pictures = (await loadPictures()).sort((a, b) => b.width * b.height - a.width * a.height);
  return [
    ...pictures.map((each) => ({
      path: join('res', each.folder, each.name),
      content: each.svg,
      make: () => render(each),
    })),
    ...(await loadSounds()).map(({ name, wav }) => verbatim(join('res/Sounds', name), wav)),
    ...filesBelow(project, 'res').map((path) => verbatim(path, readFileSync(join(project, path)))),
    verbatim('fonts/WALIBI-HOLLAND.TTF', readFileSync(displayFontFile)),
    verbatim('fonts/Arial.ttf', readFileSync(plainFontFile())),
    ...fallbackFontFiles().map(({ name, file }) => verbatim(`fonts/${name}`, readFileSync(file))),
  ];
}

/** The game loads a resource by its bare name, so a second one of that name would be hidden. */
function refuseDuplicates(outputs) {
  const seen = new Map();
  for (const { path } of outputs) {
    const other = seen.get(basename(path));
    if (other) throw new Error(`two resources have one name: ${other} and ${path}`);
    seen.set(basename(path), path);
  }
}

/** A running game, or another preset's build, must never see half a file. */
function writeWhole(file, bytes) {
  const partial = join(workFolder, `${process.pid}-${basename(file)}`);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(partial, bytes);
  renameSync(partial, file);
}

async function makeAll(outputs) {
  const waiting = [...outputs];
  async function work() {
    for (let output; (output = waiting.shift());) {
      try {
        writeWhole(join(assetFolder, output.path), await output.make());
      } catch (error) {
        throw new Error(`${output.path}: ${error.message}`);
      }
    }
  }
  await Promise.all(Array.from({ length: Math.max(cpus().length, 1) }, work));
}

const hashOf = (...contents) => contents.reduce((hash, each) => hash.update(each), createHash('sha1')).digest('hex');

/** Stands for everything that the outputs are made from. */
function hashSources() {
  const sources = ['art', 'res'].flatMap((folder) => filesBelow(project, folder));
  return hashOf(...sources.flatMap((path) => [path, readFileSync(join(project, path))]));
}

async function update(built, sources, present) {
  const outputs = await listOutputs();
  refuseDuplicates(outputs);
  const wanted = Object.fromEntries(outputs.map(({ path, content }) => [path, hashOf(content)]));
  const changed = outputs.filter(({ path }) => built[path] !== wanted[path] || !present.includes(path));
  const stale = present.filter((path) => !wanted[path]);

  // Should this run be cut short, the next must not trust a file that it had begun to replace.
  const untouched = { ...wanted };
  for (const { path } of changed) delete untouched[path];
  writeWhole(manifestFile, JSON.stringify(untouched));

  for (const path of stale) rmSync(join(assetFolder, path), { force: true });
  await makeAll(changed);
  writeWhole(manifestFile, JSON.stringify({ sources, ...wanted }));
  console.log(`Assets: ${changed.length} of ${outputs.length} made, ${stale.length} removed`);
}

const manifest = existsSync(manifestFile) ? JSON.parse(readFileSync(manifestFile, 'utf8')) : {};
const { sources: builtFrom, ...built } = manifest;
const sources = hashSources();
const present = ['res', 'fonts'].flatMap((folder) => filesBelow(assetFolder, folder));

// Merely listing the outputs draws every picture, which takes seconds, and this runs in every build.
const isCurrent = builtFrom === sources && present.sort().join() === Object.keys(built).sort().join();
if (!isCurrent) await update(built, sources, present);
