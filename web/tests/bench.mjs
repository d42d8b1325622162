// The browser build's figures, in one run: what a player downloads (gzip), how soon the first
// game frame shows after the page loads from a local server, and the game frame in the browser
// against the native puck_frame_bench on the same field.
//   node bench.mjs [--loads N]      (needs build/web/site and build/release/bench/puck_frame_bench)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { Browser } from './browser.mjs';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.join(here, '../..');
const site = process.env.PUCKMERGE_WEB_SITE || path.join(top, 'build/web/site');
const native = process.env.PUCKMERGE_FRAME_BENCH || path.join(top, 'build/release/bench/puck_frame_bench');
const loads = Number(process.argv[process.argv.indexOf('--loads') + 1]) || 5;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const files = ['index.html', 'page.css', 'page.js', 'puckmerge.js', 'puckmerge.wasm', 'puckmerge.data'];
let total = 0;
for (const name of files) {
  const raw = fs.readFileSync(path.join(site, name));
  const packed = zlib.gzipSync(raw, { level: 9 }).length;
  total += packed;
  console.log(`download: ${name.padEnd(15)} ${(raw.length / 1e6).toFixed(2).padStart(6)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
}
console.log(`download: total gzip ${(total / 1e6).toFixed(2)} MB (goal <= 6 MB)`);

const server = await startServer(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await Browser.start();
try {
  // The page's clock starts with navigation; the load event and the first game frame are read
  // on it, each load on a fresh profile's storage but a warm HTTP cache as a returning player.
  const firstFrames = [];
  for (let i = 0; i < loads; ++i) {
    await browser.open(`${origin}/?bench=${i}`);
    const line = await browser.waitFor(/First game frame drawn ([\d.]+) s after start/);
    const shown = Number(/([\d.]+) s after/.exec(line)[1]);
    const loaded = await browser.evaluate('performance.getEntriesByType("navigation")[0].loadEventEnd / 1000');
    firstFrames.push(shown - loaded);
    await browser.evaluate('indexedDB.databases().then((all) => Promise.all(all.map((d) => indexedDB.deleteDatabase(d.name))))');
  }
  console.log(`first frame: ${median(firstFrames).toFixed(3)} s after the load event, median of ${loads} loads ` +
    `(range ${Math.min(...firstFrames).toFixed(3)}-${Math.max(...firstFrames).toFixed(3)}; goal <= 2 s)`);

  // The same benchmark program, natively and in the page, one after the other.
  const frame = /^(\w+).*field, 60 launched pucks: bare frame ([\d.]+) us, game frame ([\d.]+) us/;
  // Its exit code judges its own goal (what the game adds to a bare frame), not ours.
  const run = spawnSync(native, { encoding: 'utf8', env: { ...process.env, PUCKMERGE_ASSETS: path.join(top, 'assets') } });
  if (run.error) throw run.error;
  const nativeLines = run.stdout.split('\n').filter((l) => frame.test(l));
  await browser.open(`${origin}/bench/`);
  await browser.waitFor(/^stirred/, 240000);
  const webLines = browser.lines.filter((l) => frame.test(l));
  for (const kind of ['play', 'stirred']) {
    const n = frame.exec(nativeLines.find((l) => l.startsWith(kind)));
    const w = frame.exec(webLines.find((l) => l.startsWith(kind)));
    const ratio = Number(w[3]) / Number(n[3]);
    console.log(`game frame, ${kind} field: browser ${w[3]} us, native ${n[3]} us, ratio ${ratio.toFixed(2)}` +
      (kind === 'play' ? ' (goal <= 2)' : ' (stress case, for comparison)'));
  }
} finally {
  await browser.close();
  server.close();
}
