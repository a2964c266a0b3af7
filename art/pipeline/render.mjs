// Turns SVG into PNG or JPEG with rsvg-convert and ImageMagick.

import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { displayFontFile } from '../lib/fonts.mjs';

const jpegOptions = ['-quality', '92', '-sampling-factor', '1x1', '-strip'];

/** Feeds `input` to a program and gives what it prints. */
function pipeThrough(program, args, input, env = process.env) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { env, stdio: ['pipe', 'pipe', 'inherit'] });
    const chunks = [];
    child.stdout.on('data', (chunk) => chunks.push(chunk));
    child.on('error', (error) => reject(new Error(`cannot run ${program}: ${error.message}`)));
    child.on('close', (code) => (code === 0 ? resolve(Buffer.concat(chunks)) : reject(new Error(`${program} failed`))));
    child.stdin.on('error', () => {}); // A program that stops reading is reported by its exit code.
    child.stdin.end(input);
  });
}

/** Gives a function from a picture to its file's bytes. It sees only the display font, whatever the system has. */
export function createRenderer(workFolder) {
  const fontConfig = join(workFolder, 'fonts.conf');
  mkdirSync(workFolder, { recursive: true });
  writeFileSync(
    fontConfig,
    `<fontconfig><dir>${dirname(displayFontFile)}</dir><cachedir>${workFolder}/font-cache</cachedir></fontconfig>\n`,
  );
  const env = { ...process.env, FONTCONFIG_FILE: fontConfig };
  return async ({ name, svg }) => {
    const png = await pipeThrough('rsvg-convert', ['--unlimited'], svg, env);
    return name.endsWith('.jpg') ? pipeThrough('convert', ['png:-', ...jpegOptions, 'jpg:-'], png) : png;
  };
}
