// The server's settings: lines NAME=value in one file, read as the game reads its own, with the environment over
// them. The relay reads the same file, so that one file can serve a whole machine.

import fs from 'node:fs';
import { homedir } from 'node:os';
import { join } from 'node:path';

/** Where the file is looked for when no --config names one. */
export function defaultConfigFile(environment = process.env) {
  const configHome = environment.XDG_CONFIG_HOME || join(environment.HOME || homedir(), '.config');
  return join(configHome, 'brimstall', 'config');
}

/**
 * The settings of `file` that the environment does not set already, put into `environment`. The file is not a
 * script: no quotes, nothing expanded, `#` starts a comment line. A file named by the operator must exist; the
 * default one may be missing. Answers the names taken from the file, and warns of each line it cannot read.
 */
export function loadConfig(file, { required = false, environment = process.env, warn = console.error } = {}) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT' && !required) return [];
    throw new Error(`cannot read the settings in ${file}: ${error.message}`);
  }
  const taken = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/\r$/, '');
    const setting = /^(BRIMSTALL_[A-Z_]+)=(.*)$/.exec(line);
    if (setting) {
      const [, name, value] = setting;
      if (!environment[name]) {
        environment[name] = value;
        taken.push(name);
      }
    } else if (line && !line.startsWith('#')) {
      warn(`${file}:${index + 1}: ignored, as it is not of the form BRIMSTALL_NAME=value`);
    }
  });
  return taken;
}

/**
 * BRIMSTALL_REFEREE_PUBLIC_KEY: the key, 32 bytes in hex, with which the referee of online matches signs. Unset,
 * no online result is paid; `none` is for relays that run no referee, whose results are taken on the game's word.
 */
export const refereePublicKey = (environment = process.env) => environment.BRIMSTALL_REFEREE_PUBLIC_KEY || undefined;
export const noReferee = 'none';

/**
 * BRIMSTALL_REPLAY_PROGRAM: the program that replays the strokes of a match that no referee followed. By default
 * the one installed beside the relay, or else the one that a local build made.
 */
export function replayProgram(environment = process.env) {
  if (environment.BRIMSTALL_REPLAY_PROGRAM) return environment.BRIMSTALL_REPLAY_PROGRAM;
  const candidates = ['../bin/brimstall-replay', '../build/release/bin/brimstall-replay'].map(
    (path) => new URL(path, import.meta.url).pathname,
  );
  return candidates.find((path) => fs.existsSync(path)) ?? candidates[0];
}
