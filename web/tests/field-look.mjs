// What a portrait screenshot of the game (the field takes most of its width) must show: two
// side walls in the wall grey, the floor between them, and a puck in one of the puck colours
// on it. Returns the list of what is missing.
// The colours are the game's palette (src/game/content/GamePalette.cpp); the white of the
// values beyond the merge table is left out, it is also the colour of the text.
const WALL = [0x5b, 0x62, 0x75];
const FLOOR = [0x23, 0x26, 0x2f];
const PUCKS = [0xf5f202, 0xe65666, 0x1c4d03, 0x0c5cff, 0x3300c2, 0xb495ff, 0x367e1f, 0xd09d00, 0x2f0059, 0x1fffb2, 0x24af95]
  .map((rgb) => [(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff]);

const near = (px, colour, within) => Math.abs(px[0] - colour[0]) <= within && Math.abs(px[1] - colour[1]) <= within &&
  Math.abs(px[2] - colour[2]) <= within;

// Columns that are wall grey over the middle half of the height: the side walls.
function wallColumns(image) {
  const top = Math.floor(image.height / 4), bottom = Math.floor((image.height * 3) / 4), columns = [];
  for (let x = 0; x < image.width; ++x) {
    let wall = 0;
    for (let y = top; y < bottom; ++y) if (near(image.pixel(x, y), WALL, 8)) ++wall;
    if (wall >= 0.9 * (bottom - top)) columns.push(x);
  }
  return columns;
}

// The largest 4-connected patch of pixels within the box that `inside` accepts: width and height.
function largestPatch(image, box, inside) {
  const w = box.right - box.left, h = box.bottom - box.top, seen = new Uint8Array(w * h);
  let best = { width: 0, height: 0 };
  for (let start = 0; start < w * h; ++start) {
    if (seen[start] || !inside(image.pixel(box.left + (start % w), box.top + Math.floor(start / w)))) continue;
    const stack = [start];
    seen[start] = 1;
    let x0 = w, x1 = -1, y0 = h, y1 = -1;
    while (stack.length) {
      const at = stack.pop(), x = at % w, y = Math.floor(at / w);
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx]) continue;
        if (!inside(image.pixel(box.left + nx, box.top + ny))) continue;
        seen[ny * w + nx] = 1;
        stack.push(ny * w + nx);
      }
    }
    if (Math.min(x1 - x0, y1 - y0) > Math.min(best.width, best.height)) best = { width: x1 - x0 + 1, height: y1 - y0 + 1 };
  }
  return best;
}

export function missingFromField(image) {
  const columns = wallColumns(image);
  const left = columns.filter((x) => x < image.width / 2), right = columns.filter((x) => x >= image.width / 2);
  if (!left.length || !right.length) return ['walls'];
  const missing = [];
  // The floor between the walls' inner edges, over the middle half of the height.
  const box = { left: Math.max(...left) + 1, right: Math.min(...right), top: Math.floor(image.height / 4),
    bottom: Math.floor((image.height * 3) / 4) };
  let floor = 0, all = 0;
  for (let y = box.top; y < box.bottom; y += 2) {
    for (let x = box.left; x < box.right; x += 2, ++all) if (near(image.pixel(x, y), FLOOR, 12)) ++floor;
  }
  if (box.right - box.left < image.width / 4 || floor < 0.7 * all) missing.push('field');
  // A puck anywhere between the walls, over their length: a patch of one puck colour (shaded a
  // little), at least 10 pixels both ways (the tutorial's hand may cover half of it), so that a
  // line in a similar colour does not count.
  const inner = box.left - 1, middle = Math.floor(image.height / 2);
  let top = middle, bottom = middle;
  while (top > 0 && near(image.pixel(inner, top - 1), WALL, 8)) --top;
  while (bottom < image.height - 1 && near(image.pixel(inner, bottom + 1), WALL, 8)) ++bottom;
  const field = { ...box, top, bottom };
  const puck = PUCKS.some((colour) => {
    const patch = largestPatch(image, field, (px) => near(px, colour, 40) && !near(px, FLOOR, 12) && !near(px, WALL, 8));
    return patch.width >= 10 && patch.height >= 10;
  });
  if (!puck) missing.push('puck');
  return missing;
}
