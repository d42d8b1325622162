// The plain headless screenshot a player or a store page would take of the served game:
// Chromium's own --screenshot on virtual time, no DevTools, against `scripts/web.sh --serve`'s
// server. It must show the game's first screen, not the loading bar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { findChromium } from './browser.mjs';
import { missingFromField } from './field-look.mjs';
import { readPng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.PUCKMERGE_WEB_SITE || path.join(here, '../../build/web/site');

// `node serve.mjs SITE 0`, as `scripts/web.sh --serve` runs it; resolves with its address.
function serve(t) {
  const server = spawn(process.execPath, [path.join(here, 'serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  t.after(() => server.kill());
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve.mjs ended (${code}) before it printed its address`)));
    readline.createInterface({ input: server.stdout }).on('line', (line) => {
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(line);
      if (address) resolve(address[0]);
    });
  });
}

// The command exactly, in a folder of its own (the screenshot lands in the working folder) and
// with a fresh profile (the configuration and cache folders point there too).
function screenshot(t, url) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'puckmerge-screenshot-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const args = ['--headless', '--screenshot', '--window-size=540,960', '--virtual-time-budget=15000', url];
  // Chromium refuses to start as root inside its sandbox; players are not root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const env = { ...process.env, XDG_CONFIG_HOME: path.join(dir, 'config'), XDG_CACHE_HOME: path.join(dir, 'cache') };
  const chromium = spawn(findChromium(), args, { cwd: dir, env, stdio: 'ignore' });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { chromium.kill('SIGKILL'); reject(new Error('chromium took more than 120 s')); }, 120000);
    chromium.once('exit', (code) => {
      clearTimeout(timer);
      const file = path.join(dir, 'screenshot.png');
      if (!fs.existsSync(file)) reject(new Error(`chromium ended (${code}) without a screenshot`));
      else resolve(fs.readFileSync(file));
    });
  });
}

test('a headless screenshot on virtual time shows the field, its walls and a puck', async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'puckmerge.wasm')), `no browser build in ${site}: run scripts/web.sh`);
  const image = readPng(await screenshot(t, await serve(t)));
  assert.deepEqual([image.width, image.height], [540, 960]);
  assert.deepEqual(missingFromField(image), [], 'the screenshot lacks these (the loading screen lacks walls)');
});
