// The account forms.

import { picture } from '../lib/svg.mjs';
import { button, frame } from '../lib/widgets.mjs';
import { blue } from '../palette.mjs';

export default [
  picture('Splash', 'form_panel.png', 1100, 940, frame(0, 0, 1100, 940)),
  picture('Splash', 'form_button.png', 380, 100, button(0, 0, 380, 100)),
  picture('Splash', 'form_button_blue.png', 380, 100, button(0, 0, 380, 100, { ramp: blue })),
];
