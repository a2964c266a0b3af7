// The login screen and the account forms.

import { lattice } from '../lib/decor.mjs';
import { envelope, friends, noSignal, person } from '../lib/glyphs.mjs';
import { logo } from '../lib/logo.mjs';
import { bevel, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, plaque } from '../lib/panels.mjs';
import { linear, picture, place, rect } from '../lib/svg.mjs';
import { frame } from '../lib/widgets.mjs';
import { blue, brass, green, ivory, navy, orange, purple } from '../palette.mjs';

const folder = 'MasterScene';

const choice = (name, ramp, glyph, label) =>
  buttonPicture(folder, name, 680, 150, { ramp, label, icon: glyph(ramp.deep), size: 56, iconSize: 88 });

const field = [
  rect(2, 2, 816, 92, 24, outlined(metal(brass), 3)),
  rect(
    8,
    8,
    804,
    80,
    18,
    outlined(
      linear([
        [0, ivory.dark],
        [0.2, ivory.base],
        [1, ivory.light],
      ]),
      2,
    ),
  ),
  bevel(9, 9, 802, 78, 17, { sunken: true }),
];

export default [
  picture(folder, 'logo_master.png', 900, 350, place([450, 184, 1.28], logo())),
  choice('btn_login_facebook.png', navy, friends, 'Login with Facebook'),
  choice('btn_login_guest.png', green, person, 'Play as Guest'),
  choice('btn_login_email.png', orange, envelope, 'Login with Email'),
  choice('btn_play_offline.png', purple, noSignal, 'Play Offline'),
  picture(
    folder,
    'form_panel.png',
    1100,
    940,
    frame(0, 0, 1100, 940, { content: lattice(0, 0, 1100, 940, { opacity: 0.035 }) }),
    plaque(550, 114, 720, 120),
  ),
  picture(folder, 'form_field.png', 820, 96, field),
  buttonPicture(folder, 'form_button.png', 380, 100, { ramp: green }),
  buttonPicture(folder, 'form_button_blue.png', 380, 100, { ramp: blue }),
  buttonPicture(folder, 'form_facebook.png', 820, 96, {
    ramp: navy,
    label: 'Login with Facebook',
    icon: friends(navy.deep),
    size: 42,
  }),
];
