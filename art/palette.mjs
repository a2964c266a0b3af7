// Every colour of the game. A ramp runs from the lit side of a material to its shadow.

export const ink = '#2a1206';
export const cream = '#fff4d9';
export const white = '#ffffff';
export const black = '#000000';

/** The one weight of the dark line around buttons, frames and icons, in pixels. */
export const outlineWidth = 4;

const ramp = (light, base, dark, deep) => ({ light, base, dark, deep });

// Materials.
export const maple = ramp('#fbe3b0', '#f0c987', '#d9a55e', '#a8702f');
export const teak = ramp('#d08a43', '#a85f26', '#7d3f16', '#4d230b');
export const rosewood = ramp('#86402a', '#602817', '#42190e', '#260c06');
export const ebony = ramp('#5a5058', '#322b33', '#1d181f', '#0c090d');
export const ivory = ramp('#ffffff', '#fbeed2', '#dcc294', '#a5834f');
export const gold = ramp('#fff3a8', '#ffc933', '#e08a12', '#8f4a08');
export const brass = ramp('#fdeab0', '#dfb04e', '#a8731f', '#63400f');
export const silver = ramp('#ffffff', '#d3dce6', '#8e9db1', '#4d596d');
export const bronze = ramp('#ffcfa0', '#dc8a4a', '#a45522', '#5f2c0f');
export const velvet = ramp('#1b8c8a', '#0f5f66', '#0a3c48', '#051f2a');

// Lacquers, for buttons and accents.
export const green = ramp('#b4ee5a', '#5fbf2a', '#358f1c', '#1b5412');
export const blue = ramp('#7fd4ff', '#2b93e8', '#1a62bd', '#10366f');
export const navy = ramp('#7f9fe8', '#4469c4', '#2c489a', '#18285c');
export const red = ramp('#ff8f70', '#e8402f', '#b31f22', '#650e16');
export const orange = ramp('#ffd35c', '#ff9a1f', '#e06410', '#85320a');
export const purple = ramp('#d79bff', '#9a4fe0', '#6a2bb0', '#3a1468');
export const teal = ramp('#7af0dc', '#1fbfae', '#0f8a86', '#084a50');
export const pink = ramp('#ffa6c9', '#f2539a', '#bd2672', '#6c1043');
export const grey = ramp('#c9c2bb', '#948b85', '#6a615d', '#3b3432');

/** The colour `amount` (0 to 1) of the way from one "#rrggbb" to another. */
export function mix(from, to, amount) {
  const channel = (colour, at) => parseInt(colour.slice(at, at + 2), 16);
  const blend = (at) => Math.round(channel(from, at) * (1 - amount) + channel(to, at) * amount);
  return `#${[1, 3, 5].map((at) => blend(at).toString(16).padStart(2, '0')).join('')}`;
}

/** A ramp around one colour, for things that the palette has no material for. */
export const rampOf = (base) => ramp(mix(base, white, 0.45), base, mix(base, black, 0.28), mix(base, black, 0.6));
