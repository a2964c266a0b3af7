// The strokes of a match that no referee followed, against the computer or the clock, replayed by the program
// that plays them out with the game's own rules and physics. It is started without a shell, with a time limit.

import { execFile } from 'node:child_process';
import { replayProgram } from './settings.mjs';

/** Far longer than the longest honest match takes to replay; a log that takes longer pays nothing. */
const replaySeconds = 20;
/** A long match writes a few kilobytes. */
export const longestLog = 48 * 1024;

/**
 * What the program answers about `strokes`, given the strikers' values and the computer's levels from level 1:
 * `{ replays: true, mode, winner, seconds, strikers, level }` or `{ replays: false, reason }`. Throws when the
 * program itself cannot be run, so that the request is decided later.
 */
export function replayStrokes(strokes, strikers, levels) {
  const table = strikers.map(({ id, power, aim, time }) => `${id}:${power}:${aim}:${time}`).join(',');
  const levelTable = levels.map(({ perfectShotsCount, strikerUsing }) => `${perfectShotsCount}:${strikerUsing}`).join(',');
  return new Promise((resolve, reject) => {
    const child = execFile(
      replayProgram(),
      ['--strikers', table, '--levels', levelTable],
      { timeout: replaySeconds * 1000, killSignal: 'SIGKILL', maxBuffer: 64 * 1024, env: {} },
      (error, stdout) => {
        if (error?.killed) return resolve({ replays: false, reason: 'the strokes took too long to replay' });
        if (error) return reject(new Error(`the replay program failed: ${error.message.split('\n')[0]}`));
        try {
          resolve(JSON.parse(stdout));
        } catch {
          reject(new Error('the replay program answered something that is not JSON'));
        }
      },
    );
    child.stdin.on('error', () => {});
    child.stdin.end(strokes);
  });
}
