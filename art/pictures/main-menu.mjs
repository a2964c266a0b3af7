// The main menu.

import { glints } from '../lib/decor.mjs';
import { basket, cross, friends, gear, playSign, plus } from '../lib/glyphs.mjs';
import {
  bareLogo,
  logoCrown,
  logoCrownSize,
  logoHeight,
  logoStriker,
  logoStrikerSize,
  logoWidth,
} from '../lib/logo.mjs';
import { gloss, lacquer, metal, outlined } from '../lib/materials.mjs';
import { buttonPicture, iconPicture, raised, tile } from '../lib/panels.mjs';
import { lying, prizeWheel, rack, showBoard, showStriker, stopwatch, trophy } from '../lib/props.mjs';
import { blur, clip, join, linear, path, picture, place, rect, stroke } from '../lib/svg.mjs';
import { text } from '../lib/text.mjs';
import { coin, piece } from '../lib/tokens.mjs';
import { button, plate, roundButton, well } from '../lib/widgets.mjs';
import {
  black,
  blue,
  brass,
  ebony,
  gold,
  green,
  grey,
  ink,
  ivory,
  navy,
  orange,
  purple,
  red,
  teak,
  white,
} from '../palette.mjs';

const folder = 'MainMenu';
const tileWidth = 420;
const tileHeight = 440;

const breakShot = join(
  raised(place([14, -2, 2.6, 9], showBoard(), rect(-50, -50, 100, 100, 5, stroke(ink, 1.6)), rack(9.5))),
  path(
    'M-260 130L-141 31L-75 125L-190 220Z',
    linear(
      [
        [0.2, white, 0],
        [1, white, 0.9],
      ],
      { x1: 0.1, y1: 0.9, x2: 0.8, y2: 0.2 },
    ),
  ),
  lying([-108, 78, 1.2], showStriker()),
  lying([164, 44, 0.6], piece(ivory)),
  lying([136, 102, 0.84], piece(red)),
  lying([-152, -58, 0.62], piece(ebony)),
  glints([-62, 38, 24], [-150, -120, 16], [176, -116, 14]),
);

const luckyScene = join(
  raised(place([0, 8, 2.85], prizeWheel())),
  [
    [-156, 96, 0.62, -20],
    [168, 30, 0.44, 15],
    [150, -104, 0.4, 25],
    [-160, -70, 0.36, 10],
  ].map((at) => lying(at, coin())),
  glints([-128, -118, 20], [172, -40, 14]),
);

const timedScene = join(
  lying([-134, 76, 0.9], piece(ebony)),
  lying([140, 40, 0.7], piece(ivory)),
  raised(place([0, -2, 2.75, 8], stopwatch())),
  lying([112, 104, 0.84], piece(red)),
  glints([-132, -92, 20], [146, -76, 14]),
);

/** A big button, and the same pushed in. */
function menuTile(name, options) {
  // The label is on top because the wheel's tile gets a badge in its lower corner.
  const face = tile(tileWidth, tileHeight, { ...options, labelAbove: true });
  const shade = rect(0, 0, tileWidth, tileHeight, 34, { fill: black, opacity: 0.2 });
  return [
    picture(folder, `${name}.png`, tileWidth, tileHeight, face),
    picture(
      folder,
      `${name}_pressed.png`,
      tileWidth,
      tileHeight,
      place([tileWidth * 0.02, tileHeight * 0.02, 0.96], face, shade),
    ),
  ];
}

/** Drawn at the foot of a tall picture, because the game holds it well above the tile that it points at. */
const tutorialArrow = place(
  [45, 246],
  path('M-19-118H19V-60H41L0-4L-41-60H-19Z', outlined(lacquer(gold), 6)),
  path('M-10-109V-52H-24', stroke(white, 4, { opacity: 0.7 })),
);

/** The game writes its two lines left of the middle. */
const videoButton = join(
  button(0, 0, 380, 130, { ramp: purple }),
  place([332, 44, 0.56, 12], coin()),
  roundButton(316, 78, 31, { ramp: red, icon: playSign(red.deep) }),
);

/** The player's picture lies under this plate and shows through its window. */
function profilePlate(ramp, trim) {
  const window = [299, 16, 96, 96, 12];
  return join(
    clip(path('M0 0H420V128H0ZM299 16V112H395V16Z', { clipRule: 'evenodd' }), plate(0, 0, 420, 128, { ramp, trim })),
    well(14, 17, 270, 34),
    well(14, 76, 270, 38),
    rect(...window, stroke(ink, 11)),
    rect(...window, stroke(metal(trim), 6)),
  );
}

/** The glass over the experience bar. */
const profileGlass = (trim) =>
  join(
    rect(22, 20, 254, 12, 6, gloss(0.35)),
    rect(14, 17, 270, 34, 17, stroke(ink, 7)),
    rect(14, 17, 270, 34, 17, stroke(trim.base, 3)),
    text('XP', 149, 33, 22),
  );

const storeButton = (ramp) => ({ ramp, label: 'STORE', icon: basket(ramp.deep), size: 62 });
const neon = rect(30, 30, 420, 126, 34, stroke(gold.light, 6));
const roundIcon = (name, size, ramp, glyph) =>
  picture(folder, name, size, size, roundButton(size / 2, size / 2, size / 2, { ramp, icon: glyph?.(ramp.deep) }));

export default [
  picture(folder, 'logo.png', logoWidth, logoHeight, bareLogo()),
  iconPicture(folder, 'logo_striker.png', logoStrikerSize, logoStriker()),
  iconPicture(folder, 'logo_crown.png', logoCrownSize, logoCrown()),
  iconPicture(folder, 'shnningstar.png', 64, glints([0, 0, 50])),
  menuTile('btn_brimstall', { ramp: green, label: 'PLAY', scene: breakShot }),
  menuTile('btn_luckywheel', { ramp: purple, label: 'LUCKY WHEEL', scene: luckyScene }),
  menuTile('btn_singleplayer', { ramp: blue, label: 'SINGLE PLAYER', scene: timedScene }),
  roundIcon('LuckyWheel_countCircle.png', 66, green),
  picture(folder, 'arrow_mainmenu.png', 90, 250, tutorialArrow),
  roundIcon('btn_plus.png', 66, green, plus),
  roundIcon('btn_settings.png', 122, blue, gear),
  roundIcon('mainmenu_crossnotif.png', 54, red, cross),
  buttonPicture(folder, 'btnleaderboard.png', 290, 112, {
    ramp: blue,
    label: 'LEADERS',
    icon: trophy(),
    size: 40,
    iconSize: 68,
  }),
  buttonPicture(folder, 'btn_store.png', 420, 126, storeButton(orange)),
  buttonPicture(folder, 'btn_store_glow.png', 420, 126, storeButton(gold)),
  picture(folder, 'store_neon.png', 480, 186, blur(9, neon, neon, neon), neon),
  buttonPicture(folder, 'btn_login_facebook_main.png', 380, 104, {
    ramp: navy,
    label: 'Facebook Login',
    icon: friends(navy.deep),
    size: 36,
  }),
  picture(folder, 'btnWatchVideo.png', 380, 130, videoButton),
  picture('WinScreen', 'btnWatchVideo_small.png', 361, 124, place([0, 0, 0.95], videoButton)),
  picture(folder, 'btn_profile_bg.png', 420, 128, profilePlate(teak, brass)),
  picture(folder, 'btn_profile_bgon.png', 420, 128, profilePlate(grey, grey)),
  picture(folder, 'btn_profile_bg copy.png', 420, 128, profileGlass(brass)),
  picture(folder, 'btn_profile_bgon copy.png', 420, 128, profileGlass(grey)),
  picture(folder, 'xp_bar.png', 266, 30, rect(0, 0, 266, 30, 14, lacquer(green))),
];
