// The screenshot check itself, on drawn scenes: it must see each thing missing on its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { missingFromField } from './field-look.mjs';

const WALL = [0x5b, 0x62, 0x75], FLOOR = [0x23, 0x26, 0x2f], LOADING = [16, 24, 32];
const PUCK8 = [0x1c, 0x4d, 0x03], CORAL = [0xe6, 0x56, 0x66];

// A 270x480 picture: the page's background, then each shape in order over it.
function scene(shapes) {
  const width = 270, height = 480, rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let colour = LOADING;
      for (const s of shapes) if (s.has(x, y)) colour = s.colour;
      rgb.set(colour, (y * width + x) * 3);
    }
  }
  return { width, height, pixel: (x, y) => rgb.subarray((y * width + x) * 3, (y * width + x) * 3 + 3) };
}
const box = (left, top, right, bottom, colour) => ({ colour, has: (x, y) => x >= left && x < right && y >= top && y < bottom });
const disc = (cx, cy, r, colour) => ({ colour, has: (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r });

const walls = [box(50, 50, 220, 430, WALL)];
const floor = box(62, 62, 208, 418, FLOOR);

test('the screenshot check names what is missing', () => {
  const cases = [
    ['the game', [...walls, floor, disc(135, 380, 10, PUCK8)], []],
    ['no puck', [...walls, floor], ['puck']],
    ['a fail line in a puck colour is no puck', [...walls, floor, box(62, 240, 208, 242, CORAL)], ['puck']],
    ['a puck outside the walls', [...walls, floor, disc(25, 380, 10, PUCK8)], ['puck']],
    ['the floor in the loading colour', [...walls, box(62, 62, 208, 418, LOADING), disc(135, 380, 10, PUCK8)], ['field']],
    ['the loading screen', [box(55, 236, 215, 244, [79, 195, 247])], ['walls']],
  ];
  for (const [name, shapes, missing] of cases) assert.deepEqual(missingFromField(scene(shapes)), missing, name);
});
