// The settings screens.

import { buzzingPhone, mutedSpeaker, speaker, stillPhone } from '../lib/glyphs.mjs';
import { buttonPicture } from '../lib/panels.mjs';
import { picture } from '../lib/svg.mjs';
import { plate } from '../lib/widgets.mjs';
import { blue, green, grey } from '../palette.mjs';

const folder = 'Settings';
const buttonSize = [300, 88];

/** "<name>0.png" is off and "<name>1.png" on. */
const toggle = (name, offGlyph, onGlyph) => [
  buttonPicture(folder, `${name}0.png`, ...buttonSize, { ramp: grey, label: 'OFF', icon: offGlyph(grey.deep) }),
  buttonPicture(folder, `${name}1.png`, ...buttonSize, { ramp: green, label: 'ON', icon: onGlyph(green.deep) }),
];

export default [
  picture(folder, 'row.png', 1660, 120, plate(0, 0, 1660, 120)),
  buttonPicture(folder, 'btn_logOut.png', ...buttonSize, { ramp: blue }),
  toggle('btn_sound', mutedSpeaker, speaker),
  toggle('btn_vibrate', stillPhone, buzzingPhone),
];
