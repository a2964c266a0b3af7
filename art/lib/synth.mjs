// A small synthesiser. A voice is a mono Float64Array; voices are laid on a time line with `at` and made into a file by `sound`.

import { seededRandom } from './svg.mjs';

const sampleRate = 44100;
const samplesIn = (seconds) => Math.round(seconds * sampleRate);
const fromDecibels = (decibels) => 10 ** (decibels / 20);

/** What every sound's loudest twentieth of a second measures (RMS), and what no sample may pass, in dB of full scale. */
const loudness = -19;
const ceiling = -5;

const voice = (seconds, sampleAt) =>
  Float64Array.from({ length: samplesIn(seconds) }, (_, index) => sampleAt(index / sampleRate));

/** Rises smoothly over `attack` seconds, so that nothing clicks, and falls by 60 dB over `decay`. */
const envelope = (time, attack, decay) =>
  Math.sin((Math.min(time / attack, 1) * Math.PI) / 2) ** 2 * 1000 ** (-time / decay);

/** The frequency of a note such as "C5" or "F#6". */
export function pitch(note) {
  const semitone = 'C D EF G A B'.indexOf(note[0]) + Number(note.includes('#'));
  return 440 * 2 ** ((semitone - 9) / 12 + Number(note.at(-1)) - 4);
}

/** Something struck. Each of its modes is [multiple of `frequency`, gain, seconds that it rings]. */
export const struck = (frequency, modes, attack = 0.0008) =>
  voice(Math.max(...modes.map(([, , decay]) => decay)), (time) =>
    modes.reduce(
      (sum, [ratio, gain, decay]) =>
        sum + gain * envelope(time, attack, decay) * Math.sin(2 * Math.PI * frequency * ratio * time),
      0,
    ),
  );

/** A tone that slides evenly from one frequency to another as it dies. */
export const glide = (from, to, decay) =>
  voice(
    decay,
    (time) => envelope(time, 0.003, decay) * Math.sin(2 * Math.PI * time * (from + ((to - from) * time) / (2 * decay))),
  );

/** Noise in a band around `frequency` (up to 6 kHz): the scrape of a blow, or cloth. */
export function hiss(frequency, attack, decay) {
  const random = seededRandom(frequency);
  const tuning = 2 * Math.sin((Math.PI * frequency) / sampleRate);
  let [low, band] = [0, 0];
  return voice(decay, (time) => {
    low += tuning * band;
    band += tuning * (random(-1, 1) - low - 0.8 * band);
    return band * envelope(time, attack, decay);
  });
}

export const at = (seconds, samples, gain = 1) => ({ start: samplesIn(seconds), samples, gain });

/** One voice out of (nested lists of) voices placed with `at`. */
export function blend(...placed) {
  const parts = placed.flat(Infinity);
  const sum = new Float64Array(Math.max(...parts.map(({ start, samples }) => start + samples.length)));
  for (const { start, samples, gain } of parts)
    samples.forEach((sample, index) => (sum[start + index] += sample * gain));
  return sum;
}

/** The voice with the reflections of a small room. */
export const inRoom = (samples) =>
  blend(
    [
      [0, 1],
      [0.037, 0.16],
      [0.061, -0.12],
      [0.097, 0.09],
      [0.149, -0.06],
      [0.211, 0.04],
    ].map(([delay, gain]) => at(delay, samples, gain)),
  );

function loudestRms(samples) {
  const span = samplesIn(0.05);
  let [energy, most] = [0, 0];
  samples.forEach((sample, index) => {
    energy += sample ** 2 - (index >= span ? samples[index - span] ** 2 : 0);
    most = Math.max(most, energy);
  });
  return Math.sqrt(most / span);
}

/** 16-bit mono PCM. */
function encodeWav(samples) {
  const headerSize = 44;
  const wav = Buffer.alloc(headerSize + 2 * samples.length);
  wav.write('RIFF', 0);
  wav.writeUInt32LE(wav.length - 8, 4);
  wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16); // Size of the format chunk.
  wav.writeUInt16LE(1, 20); // PCM.
  wav.writeUInt16LE(1, 22); // Channels.
  wav.writeUInt32LE(sampleRate, 24);
  wav.writeUInt32LE(2 * sampleRate, 28); // Bytes a second.
  wav.writeUInt16LE(2, 32); // Bytes a sample.
  wav.writeUInt16LE(16, 34); // Bits a sample.
  wav.write('data', 36);
  wav.writeUInt32LE(wav.length - headerSize, 40);
  samples.forEach((sample, index) => wav.writeInt16LE(Math.round(sample * 32767), headerSize + 2 * index));
  return wav;
}

/** A sound for the build, at the common loudness less `quieter` dB, and fading into silence. */
export function sound(name, samples, { quieter = 0 } = {}) {
  const peak = samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
  const gain = Math.min(fromDecibels(loudness - quieter) / loudestRms(samples), fromDecibels(ceiling) / peak);
  const fadeOut = (index) => Math.min(1, (samples.length - 1 - index) / samplesIn(0.01));
  return { name, wav: encodeWav(samples.map((sample, index) => sample * gain * fadeOut(index))) };
}
